/*
 * Checks the print file: a line with no file open is refused, each written line is preceded by CR
 * LF and the margin in spaces with its text put into code page 1250, and a second close reports
 * failure, as does an open in a folder that does not exist.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "runtime/printer.h"

namespace fs = std::filesystem;

namespace {

TEST(Printer, LinesGetCrLfAndTheMarginInCodePage1250)
{
    const fs::path file = fs::temp_directory_path() / ("rt_printer_" + std::to_string(::getpid()) + ".txt");
    EXPECT_FALSE(rt::PRINTER_LINE("nothing open"));
    ASSERT_TRUE(rt::PRINTER_OPEN(file.string(), 8));
    EXPECT_TRUE(rt::PRINTER_IS_OPEN());
    EXPECT_TRUE(rt::PRINTER_LINE("LISTA MAŠINA"));
    EXPECT_TRUE(rt::PRINTER_LINE(""));
    EXPECT_TRUE(rt::PRINTER_LINE("Đ"));
    EXPECT_TRUE(rt::PRINTER_CLOSE());
    EXPECT_FALSE(rt::PRINTER_IS_OPEN());
    EXPECT_FALSE(rt::PRINTER_CLOSE());
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // The margin of 8 gives eight spaces; Š is 0x8A and Đ is 0xD0 in code page 1250, and the file
    // ends with no CR LF because it comes before each line.
    EXPECT_EQ(bytes, "\r\n        LISTA MA\x8AINA\r\n        \r\n        \xD0");
    fs::remove(file);
    EXPECT_FALSE(rt::PRINTER_OPEN("/no/such/folder/x.txt"));
}

} // namespace
