/*
 * Checks that print output reaches its file: each line comes after CR LF with the given margin and
 * its letters in code page 1250, lines are written in blocks and land whole and in order, write
 * failures are reported by a line or by the close, and a table held open is refused as the print
 * file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "runtime/error.h"
#include "runtime/printer.h"
#include "runtime/workarea.h"

namespace fs = std::filesystem;

namespace {

TEST(Printer, LinesGetCrLfAndTheMarginInCodePage1250)
{
    const fs::path file = fs::temp_directory_path() / ("rt_printer_" + std::to_string(::getpid()) + ".txt");
    // With no print file open, a line is refused.
    EXPECT_FALSE(rt::PRINTER_LINE("nothing open"));
    ASSERT_TRUE(rt::PRINTER_OPEN(file.string(), 8));
    EXPECT_TRUE(rt::PRINTER_IS_OPEN());
    EXPECT_TRUE(rt::PRINTER_LINE("LISTA MAŠINA"));
    EXPECT_TRUE(rt::PRINTER_LINE(""));
    EXPECT_TRUE(rt::PRINTER_LINE("Đ"));
    EXPECT_TRUE(rt::PRINTER_CLOSE());
    EXPECT_FALSE(rt::PRINTER_IS_OPEN());
    // A second close finds nothing open and fails.
    EXPECT_FALSE(rt::PRINTER_CLOSE());
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // With margin 8: CR LF comes before each line, never after the last; an empty line still gets
    // its 8 spaces; "Š" and "Đ" each become one byte.
    EXPECT_EQ(bytes, "\r\n        LISTA MA\x8AINA\r\n        \r\n        \xD0");
    fs::remove(file);
    EXPECT_FALSE(rt::PRINTER_OPEN("/no/such/folder/x.txt"));
}

// The lines are gathered and written in blocks: a long report still lands whole and in
// order, an empty one leaves an empty file, and a replaced file loses its old bytes.
TEST(Printer, EveryLineLandsInOrderWhateverTheLength)
{
    const fs::path file = fs::temp_directory_path() / ("rt_printer_long_" + std::to_string(::getpid()) + ".txt");
    {
        // Old bytes first, so that the test shows opening replaces a file rather than writing into
        // it.
        std::ofstream old(file, std::ios::binary);
        old << "old bytes that must go";
    }
    // Count 0 must leave an empty file; 3000 and 20000 lines cross block boundaries.
    for (const int count : {0, 1, 3000, 20000}) {
        SCOPED_TRACE(count);
        ASSERT_TRUE(rt::PRINTER_OPEN(file.string(), 2));
        std::string expected;
        for (int i = 0; i < count; ++i) {
            const std::string n = std::to_string(i);
            ASSERT_TRUE(rt::PRINTER_LINE("Šifra " + n));
            expected += "\r\n  \x8Aifra " + n;
        }
        ASSERT_TRUE(rt::PRINTER_CLOSE());
        std::ifstream in(file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        // Sizes are checked on their own and the text through EXPECT_TRUE, so a failure never
        // prints two 20000-line strings.
        EXPECT_EQ(bytes.size(), expected.size());
        EXPECT_TRUE(bytes == expected);
    }
    fs::remove(file);
}

// A write the file system refuses is reported: by the line that fills a block, or by the
// close for what is left; the lines after a failure are refused.
TEST(Printer, AFailedWriteIsReported)
{
    // Every write to /dev/full fails for lack of space.
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    struct Case {
        int lines;
        bool a_line_fails;
    };
    // Five lines never fill a block, so only the close fails; 20000 lines fill one, so some line
    // fails.
    for (const Case c : {Case{5, false}, Case{20000, true}}) {
        SCOPED_TRACE(c.lines);
        // Clears the error, so the check below sees only this case's message.
        rt::set_last_error("");
        ASSERT_TRUE(rt::PRINTER_OPEN("/dev/full", 0));
        int refused = 0;
        for (int i = 0; i < c.lines; ++i)
            refused += rt::PRINTER_LINE("red " + std::to_string(i)) ? 0 : 1;
        EXPECT_EQ(refused > 0, c.a_line_fails);
        EXPECT_FALSE(rt::PRINTER_CLOSE());
        EXPECT_FALSE(rt::PRINTER_IS_OPEN());
        EXPECT_NE(rt::last_error().find("GREŠKA PRI UPISU"), std::string::npos) << rt::last_error();
    }
}

TEST(Printer, ATableHeldOpenIsNeverPrintedOver)
{
    const fs::path dir = fs::temp_directory_path() / ("rt_printer_held_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string table = (dir / "KUPON1.DBF").string();
    ASSERT_TRUE(rt::DBCREATE(table, {{"NAZIV_", 'C', 10, 0}}));
    ASSERT_TRUE(rt::USE(table));
    const auto size = fs::file_size(table);
    // The table's size is unchanged afterwards, so the refusal came before any truncation.
    EXPECT_FALSE(rt::PRINTER_OPEN(table, 0));
    EXPECT_FALSE(rt::PRINTER_IS_OPEN());
    EXPECT_NE(rt::last_error().find("KUPON1.DBF"), std::string::npos) << rt::last_error();
    EXPECT_EQ(fs::file_size(table), size);
    rt::DBCLOSEAREA();
    fs::remove_all(dir);
}

} // namespace
