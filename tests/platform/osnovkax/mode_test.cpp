// The marker ADS is made new in the program folder: a link another local user put at its name
// is not followed (what it leads to is neither made nor changed), and the user is told.
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "platform/gui/script.h"
#include "platform/osnovka/process.h"
#include "platform/osnovka/program_folder.h"
#include "platform/osnovkax/mode.h"
#include "support/other_user.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ProgramFolder;

std::string bytes_of(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(DataModeMarker, ALinkAtTheMarkersNameIsNotFollowed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "acting as a second local user needs root";
    for (const mode_t rights : {0777, 01777}) {
        for (const bool dangling : {false, true}) {
            SCOPED_TRACE(std::to_string(rights) + (dangling ? " link to no file" : " link to a file"));
            ProgramFolder folder;
            const fs::path target = folder.dir() / (dangling ? "NAPRAVLJEN" : "OSNOVKA.INI");
            if (!dangling)
                folder.write("OSNOVKA.INI", "[SISTEM]\r\n");
            ASSERT_EQ(::chmod(folder.dir().c_str(), rights), 0);
            const fs::path marker = folder.dir() / "ADS";
            ASSERT_EQ(test_support::as_other_user(
                          [&] { return ::symlink(target.c_str(), marker.c_str()) == 0 ? 0 : errno; }),
                      0);
            gui::Script script;
            script.answer_yes("NAČIN RADA SA BAZOM PODATAKA");
            EXPECT_FALSE(osnovkax::ADS_SERVER());
            EXPECT_TRUE(fs::is_symlink(marker));
            if (dangling) {
                EXPECT_FALSE(fs::exists(target)) << "nothing made through their link";
            } else {
                EXPECT_EQ(bytes_of(target), "[SISTEM]\r\n");
            }
            ASSERT_FALSE(script.boxes().empty());
            EXPECT_EQ(script.boxes().back().kind, gui::BoxKind::Error);
            EXPECT_NE(script.boxes().back().text().find(marker.string()), std::string::npos);
        }
    }
}

// In a sticky folder every user may write; for root in one only root may write (root counts
// nothing where others add names).
TEST(DataModeMarker, TheMarkerIsMadeAsThisUsersOwnFileThatCounts)
{
    ProgramFolder folder;
    ASSERT_EQ(::chmod(folder.dir().c_str(), ::geteuid() == 0 ? 0755 : 01777), 0);
    gui::Script script;
    script.answer_yes("NAČIN RADA SA BAZOM PODATAKA").answer_yes("NAČIN RADA SA BAZOM PODATAKA");
    EXPECT_TRUE(osnovkax::ADS_SERVER());
    struct stat st {};
    ASSERT_EQ(::lstat((folder.dir() / "ADS").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_uid, ::geteuid());
    EXPECT_EQ(st.st_mode & 022, 0u);
    EXPECT_TRUE(osnovkax::ADS_SERVER()) << "a marker of this user's that is there already stays";
}

} // namespace
