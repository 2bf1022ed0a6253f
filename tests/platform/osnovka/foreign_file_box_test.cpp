// A folder at a table's name outside an office: the box tells the one who may rename it to set
// it aside beside the name, with a line that names a name free when the box is shown and never
// moves the folder into another folder or where a link leads.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/gui/script.h"
#include "platform/osnovka/foreign_file_box.h"
#include "runtime/error.h"

namespace {

namespace fs = std::filesystem;

std::string first_line(const fs::path& file)
{
    std::ifstream in(file);
    std::string text;
    std::getline(in, text);
    return text;
}

TEST(ForeignFileBox, AFolderAtATablesNameIsSetAsideToAFreeName)
{
    const fs::path root = fs::temp_directory_path() / ("kupon-foreign-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "elsewhere");
    const fs::path table = root / "RADNICI.DBF";
    const std::string aside = table.string() + ".SKLONJEN";
    fs::create_directory(aside);
    fs::create_directory_symlink(root / "elsewhere", aside + ".2");
    fs::create_directory(table);
    std::ofstream(table / "x") << "hers";
    gui::Script script;
    rt::set_last_error("NA MESTU TABELE JE FOLDER: " + table.string(), rt::ErrorKind::Foreign);
    osnovka::FOREIGN_FILE_BOX(table, "TABELA RADNICI");
    ASSERT_EQ(script.boxes().size(), 1u);
    const std::string text = script.boxes()[0].text();
    const std::string line = "mv -T --no-clobber -- '" + table.string() + "' '" + aside + ".3'";
    EXPECT_NE(text.find("Sklonite folder sa mesta tabele:\n" + line + "\n"), std::string::npos) << text;
    ASSERT_EQ(std::system((line + " 2>/dev/null").c_str()), 0);
    EXPECT_FALSE(fs::exists(fs::symlink_status(table)));
    EXPECT_EQ(first_line(aside + ".3/x"), "hers");
    EXPECT_TRUE(fs::is_empty(aside));
    EXPECT_TRUE(fs::is_empty(root / "elsewhere"));
    fs::remove_all(root);
}

} // namespace
