// The help file the help windows show.
#include <gtest/gtest.h>

#include "screens/help_text.h"

namespace {

TEST(HelpText, HelpFileLinesEndWithCarriageReturnAndLineFeed)
{
    EXPECT_EQ(screens::help_file_text({"", "  A", ""}), "\r\n  A\r\n\r\n");
}

} // namespace
