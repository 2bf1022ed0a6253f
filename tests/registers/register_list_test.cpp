// The list of the five registers the year generator builds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "registers/register_list.h"
#include "support/app_fixture.h"

namespace {

using RegisterList = app_test::DataFolderTest;

// Checks that REGISTERS() yields exactly these five tables in this order, each with create, fill
// and structure set. Reordering, adding or removing a register breaks both equality checks below.
TEST_F(RegisterList, TheYearGeneratorsRegistersInTheirOrder)
{
    std::vector<std::string> files, whats;
    for (const registers::frame::Register& r : registers::REGISTERS()) {
        files.push_back(r.file);
        whats.push_back(r.what);
        // Streaming the file name makes a failure say which register lacks one of the three.
        EXPECT_TRUE(r.create && r.fill && r.structure) << r.file;
    }
    EXPECT_EQ(files, (std::vector<std::string>{"SP_ROBE.DBF", "ZASTOJI.DBF", "RADNICI.DBF", "NALOZI.DBF",
                                               "MASHINE.DBF"}));
    EXPECT_EQ(whats, (std::vector<std::string>{"ARTIKALA", "ZASTOJA", "RADNIKA", "NALOGA", "MAŠINA"}));
}

} // namespace
