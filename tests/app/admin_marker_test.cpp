// A marker of the program folder is decided on one look: another user who puts their own
// file under the marker's name and takes it away again, over and over, never turns on
// administrator mode or a new database, and a box names their file whenever it is seen.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "app/admin_marker.h"
#include "support/app_fixture.h"
#include "support/other_user.h"

namespace {

namespace fs = std::filesystem;

class AdminMarker : public app_test::DataFolderTest {};

TEST_F(AdminMarker, AMarkerThatComesAndGoesNeverCounts)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "acting as a second local user needs root";
    // The program folder as its box recommends it: everyone may write, sticky, root's.
    ASSERT_EQ(::chmod(program_.c_str(), 01777), 0);
    const struct {
        const char* marker;
        std::function<bool()> decide;
    } cases[] = {
        {"adm", app::ADMIN_MARKER_ON},
        {"dbfcontrol", app::NEW_DATABASE_REQUESTED},
    };
    constexpr int kStarts = 500;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.marker);
        const fs::path theirs = program_ / (std::string(c.marker) + ".theirs");
        const fs::path marker = program_ / c.marker;
        ASSERT_EQ(test_support::own_file_of_other_user(theirs, "", 0644), 0);
        test_support::OtherUserLoop loop([&] {
            ::link(theirs.c_str(), marker.c_str());
            ::unlink(marker.c_str());
        });
        ASSERT_TRUE(loop.running());
        int counted = 0;
        const std::size_t boxes_before = script().boxes().size();
        for (int i = 0; i < kStarts; ++i)
            counted += c.decide() ? 1 : 0;
        EXPECT_EQ(counted, 0) << "of " << kStarts << " starts";
        // Each box is about their file: never a marker that counted.
        for (std::size_t i = boxes_before; i < script().boxes().size(); ++i)
            EXPECT_NE(script().boxes()[i].text().find(marker.string() + ": fajl pripada drugom korisniku"),
                      std::string::npos)
                << script().boxes()[i].text();
    }
}

} // namespace
