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
    EXPECT_EQ(bytes, "\r\n        LISTA MA\x8AINA\r\n        \r\n        \xD0");
    fs::remove(file);
    EXPECT_FALSE(rt::PRINTER_OPEN("/no/such/folder/x.txt"));
}

TEST(Printer, ATableHeldOpenIsNeverPrintedOver)
{
    const fs::path dir = fs::temp_directory_path() / ("rt_printer_held_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string table = (dir / "KUPON1.DBF").string();
    ASSERT_TRUE(rt::DBCREATE(table, {{"NAZIV_", 'C', 10, 0}}));
    ASSERT_TRUE(rt::USE(table));
    const auto size = fs::file_size(table);
    EXPECT_FALSE(rt::PRINTER_OPEN(table, 0));
    EXPECT_FALSE(rt::PRINTER_IS_OPEN());
    EXPECT_NE(rt::last_error().find("KUPON1.DBF"), std::string::npos) << rt::last_error();
    EXPECT_EQ(fs::file_size(table), size);
    rt::DBCLOSEAREA();
    fs::remove_all(dir);
}

} // namespace
