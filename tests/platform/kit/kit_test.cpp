#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/kit/kit.h"
#include "runtime/files.h"

namespace fs = std::filesystem;

namespace {

TEST(Kit, TimeValidAcceptsTheThreeForms)
{
    struct Case {
        const char* text;
        bool valid;
        long seconds;
    };
    const Case cases[] = {
        {"18:59:59", true, 18 * 3600 + 59 * 60 + 59},
        {"18:59", true, 18 * 3600 + 59 * 60},
        {"18", true, 18 * 3600},
        {"00:00:00", true, 0},
        {"23:59:59", true, 86399},
        {"07:00:01  ", true, 7 * 3600 + 1},   // a padded field
        {"24:00:00", false, 0},
        {"12:60", false, 0},
        {"12:30:60", false, 0},
        {"7:00", false, 0},
        {"12-30", false, 0},
        {"12:3a", false, 0},
        {"12:30:", false, 0},
        {"12:30:00:00", false, 0},
        {"", false, 0},
        {"ab", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(kit::TIMEVALID(c.text), c.valid);
        EXPECT_EQ(kit::TIMETOSEC(c.text), c.seconds);
    }
}

TEST(Kit, TokenizerGivesTheLinesInOrder)
{
    kit::Tokens t;
    kit::TOKENINIT(t, "prva\r\ndruga\n\ntreća\r");
    std::vector<std::string> lines;
    while (!kit::TOKENEND(t))
        lines.push_back(kit::TOKENNEXT(t));
    EXPECT_EQ(lines, (std::vector<std::string>{"prva", "druga", "", "treća"}));
    EXPECT_EQ(kit::TOKENNEXT(t), "");
    EXPECT_TRUE(kit::TOKENEND(t));

    kit::TOKENINIT(t, "");
    EXPECT_TRUE(kit::TOKENEND(t));
    kit::TOKENINIT(t, "jedna");   // a held state starts over
    EXPECT_FALSE(kit::TOKENEND(t));
    EXPECT_EQ(kit::TOKENNEXT(t), "jedna");
    EXPECT_TRUE(kit::TOKENEND(t));
}

TEST(Kit, YearBoundsAndDateFormatSetting)
{
    const rt::Date d = rt::Date::from_ymd(2024, 2, 29);
    EXPECT_EQ(kit::BOY(d), rt::Date::from_ymd(2024, 1, 1));
    EXPECT_EQ(kit::EOY(d), rt::Date::from_ymd(2024, 12, 31));
    EXPECT_TRUE(kit::BOY(rt::Date()).empty());
    EXPECT_TRUE(kit::_ADSSETDATEFORMAT("dd.mm.yyyy"));
    EXPECT_EQ(kit::ADS_DATE_FORMAT(), "dd.mm.yyyy");
}

TEST(Kit, FoldersAndCopy)
{
    const fs::path dir = fs::temp_directory_path() / ("kit_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const fs::path nested = dir / "FIRME" / "FIRMA-01" / "2001";
    EXPECT_FALSE(kit::LISDIR(nested.string()));
    // One folder at a time: a missing parent (a drive or share that is not there) is
    // not made up.
    EXPECT_FALSE(kit::DIRMAKE(nested.string()));
    EXPECT_FALSE(fs::exists(dir));
    EXPECT_TRUE(kit::DIRMAKE(dir.string()));
    EXPECT_TRUE(kit::DIRMAKE((dir / "FIRME").string()));
    EXPECT_TRUE(kit::DIRMAKE((dir / "firme" / "FIRMA-01").string())) << "found in any case";
    EXPECT_TRUE(kit::DIRMAKE(nested.string()));
    EXPECT_TRUE(kit::DIRMAKE(nested.string())) << "already there";
    EXPECT_TRUE(kit::LISDIR((dir / "firme" / "firma-01" / "2001").string()));
    EXPECT_FALSE(kit::LISDIR("\\\\R7\\KUPON\\FIRME"));   // an unmapped network path

    std::ofstream(nested / "SERVER.DBF", std::ios::binary) << "0123456789";
    EXPECT_EQ(kit::FILECOPY((nested / "server.dbf").string(), (dir / "COPY.DBF").string()), 10u);
    EXPECT_EQ(kit::FILECOPY((nested / "none.dbf").string(), (dir / "COPY.DBF").string()), 0u);
    EXPECT_EQ(fs::file_size(dir / "COPY.DBF"), 10u);
    fs::remove_all(dir);
}

// A new copy or text file gets the rights the user's umask allows, as any file the user
// makes, but only its owner may write it, whatever the umask lets the group or others do
// (outside a folder root gave to a group of operators); a file written over keeps its own.
TEST(Kit, NewFilesFollowTheUmask)
{
    const fs::path dir = fs::temp_directory_path() / ("kit_umask_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "SOURCE.DBF", std::ios::binary) << "0123456789";
    ::chmod((dir / "SOURCE.DBF").c_str(), 0644);
    struct Case {
        mode_t umask;
        mode_t expected;
    };
    const Case cases[] = {{077, 0600}, {027, 0640}, {022, 0644}, {002, 0644}, {0, 0644}};
    const mode_t previous = ::umask(022);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.umask));
        fs::remove(dir / "COPY.DBF");
        fs::remove(dir / "marker.txt");
        ::umask(c.umask);
        EXPECT_EQ(kit::FILECOPY((dir / "SOURCE.DBF").string(), (dir / "COPY.DBF").string()), 10u);
        EXPECT_TRUE(rt::MEMOWRIT((dir / "marker.txt").string(), "Poslato"));
        struct stat st {};
        ASSERT_EQ(::stat((dir / "COPY.DBF").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.expected);
        ASSERT_EQ(::stat((dir / "marker.txt").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.expected);
    }
    // Written over: the target keeps its rights whatever the umask.
    ::chmod((dir / "COPY.DBF").c_str(), 0640);
    ::umask(0);
    EXPECT_EQ(kit::FILECOPY((dir / "SOURCE.DBF").string(), (dir / "COPY.DBF").string()), 10u);
    struct stat st {};
    ASSERT_EQ(::stat((dir / "COPY.DBF").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    ::umask(previous);
    fs::remove_all(dir);
}

} // namespace
