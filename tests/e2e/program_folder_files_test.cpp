// The real programs and files of the program folder that every terminal user may write: a
// new-database request another user planted does not replace the plant's data, and a named
// pipe in place of an INI file ends each program with a box instead of holding its start. A
// program folder laid out from the build is whole by itself: it starts, and prints through
// its report engine, with the build tree out of reach.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "program_run.h"
#include "support/other_user.h"
#include "support/program_folder.h"

namespace {

namespace fs = std::filesystem;
using e2e::RunOutput;

class ProgramFolderFiles : public e2e::ProgramRun {};

// The record count in a table's header.
std::uint32_t records(const fs::path& table)
{
    const std::string bytes = e2e::read_text(table);
    if (bytes.size() < 8)
        return 0;
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[4]))
         | static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[5])) << 8
         | static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[6])) << 16
         | static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[7])) << 24;
}

TEST_F(ProgramFolderFiles, ANewDatabaseRequestPlantedByAnotherUserLeavesTheDatabaseAsItIs)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "acting as a second local user needs root";
    RunOutput r = make_demo_database();
    ASSERT_EQ(r.code, 0) << r.out << r.log;
    // The archive as an ordinary start and end leave it, which the next start must keep.
    script("dialog LOC | KUPON*\n"
           "press KRAJ\n");
    r = run();
    ASSERT_EQ(r.code, 0) << r.out << r.log;
    const std::uint32_t archive = records(data() / "KUPON2.DBF");
    ASSERT_GT(archive, 0u);

    // Every terminal user may write the folder, which is sticky: the other user's request
    // is theirs and is refused; the window opens on the database as it was.
    ASSERT_EQ(::chmod(program_.c_str(), 01777), 0);
    ASSERT_EQ(test_support::plant_as_other_user(program_ / "dbfcontrol"), 0);
    script("dialog LOC | KUPON*\n"
           "press KRAJ\n");
    r = run();
    EXPECT_EQ(r.code, 0) << r.out << r.log;
    EXPECT_NE(r.log.find("Nova baza podataka nije formirana (zahtev dbfcontrol nije prihvaćen),"), std::string::npos)
        << r.log;
    EXPECT_NE(r.log.find((program_ / "dbfcontrol").string() + ": fajl pripada drugom korisniku"), std::string::npos)
        << r.log;
    EXPECT_EQ(r.log.find("SLEDI GENERISANJE NOVE BAZE PODATAKA"), std::string::npos) << r.log;
    EXPECT_EQ(records(data() / "KUPON2.DBF"), archive);
}

// OSNOVKA.INI of every program, and each program's own INI file.
TEST_F(ProgramFolderFiles, APipeInPlaceOfAnIniFileEndsTheProgramAfterABox)
{
    install("KUPON1_prenos");
    install("database_change");
    std::ofstream(program_ / "ADSNO");
    fs::create_directories(data());
    const struct {
        const char* program;
        const char* ini;
    } cases[] = {
        {"KUPON1", "OSNOVKA.INI"},
        {"KUPON1_prenos", "OSNOVKA.INI"},
        {"database_change", "OSNOVKA.INI"},
        {"KUPON1", "KUPON1.INI"},
        {"KUPON1_prenos", "KUPON1_prenos.INI"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " " + c.ini);
        const fs::path ini = program_ / c.ini;
        ASSERT_EQ(::mkfifo(ini.c_str(), 0644), 0);
        script("");
        const RunOutput r = run_program(c.program);
        EXPECT_EQ(r.code, 1) << r.out << r.log;
        EXPECT_NE(r.log.find("INI FAJL PROGRAMA SE NE MOŽE PROČITATI:"), std::string::npos) << r.out << r.log;
        EXPECT_NE(r.log.find(ini.string()), std::string::npos) << r.log;
        EXPECT_NE(r.log.find("imenovana cev (FIFO)"), std::string::npos) << r.log;
        EXPECT_TRUE(fs::is_fifo(ini));
        fs::remove(ini);
    }
}

// The programs, the engine, the help document and the templates copied from the build, as on a
// computer that never had the checkout: the build tree and the checkout hidden, each program
// starts, and KUPON1 makes its database and prints a shift report through the engine, which
// takes the runtime's functions from the program.
TEST_F(ProgramFolderFiles, ALaidOutProgramFolderStartsAndPrintsWithTheBuildTreeHidden)
{
    if (const std::string why = test_support::build_tree_hiding_refused(); !why.empty())
        GTEST_SKIP() << why;
    ASSERT_TRUE(test_support::lay_out_program_folder(program_));
    const fs::path pdf = root_ / "pdf";
    fs::create_directories(pdf);
    environment_ = test_support::hidden_build_tree_prefix() + " KUPON_REPORT_HEADLESS='" + pdf.string() + "'";

    RunOutput r = make_demo_database();
    ASSERT_EQ(r.code, 0) << r.out << r.log;
    EXPECT_NE(r.log.find("BAZA PODATAKA JE OBNOVLJENA - RESTARTUJTE PROGRAM"), std::string::npos) << r.log;
    script("dialog LOC | KUPON*\n"
           "press  Lista Kupona za smenu i sve mašine\n"
           "answer yes SMENSKI KUPONI ZA SMENU I SVE MAŠINE\n"
           "dialog LOC | KUPON*\n"
           "press KRAJ\n");
    r = run();
    ASSERT_EQ(r.code, 0) << r.out << r.log;
    EXPECT_EQ(std::distance(fs::directory_iterator(pdf), fs::directory_iterator()), 1) << r.out << r.log;

    script("dialog LOC | KUPON1 prenos podataka\n"
           "press KRAJ\n");
    r = run_program("KUPON1_prenos");
    EXPECT_EQ(r.code, 0) << r.out << r.log;
    script("dialog DATABASE NA SERVERU\n"
           "close\n");
    r = run_program("database_change");
    EXPECT_EQ(r.code, 0) << r.out << r.log;
}

// Root lays the programs out from the build in a folder every user reaches, sticky (each user
// makes files of their own there); another user starts each of them with the build tree and the
// checkout hidden, as where root built in a home folder no one else may enter: each program runs
// as that user, and KUPON1 makes that user's tables.
TEST_F(ProgramFolderFiles, AnotherUserStartsAFolderLaidOutWhereTheyReachIt)
{
    if (const std::string why = test_support::build_tree_hiding_refused(); !why.empty())
        GTEST_SKIP() << why;
    if (std::system("command -v setpriv >/dev/null") != 0)
        GTEST_SKIP() << "no setpriv";
    const test_support::ReachableFolder place("kupon_reachable");
    ASSERT_FALSE(place.path().empty());
    const fs::path folder = place.path() / "program";
    ASSERT_TRUE(test_support::lay_out_program_folder(folder));
    std::ofstream(folder / "ADSNO");
    ASSERT_EQ(::chmod(folder.c_str(), 01777), 0);
    // The other user's own folder: the script, the log and the passwords.
    const fs::path own = place.path() / "other";
    fs::create_directory(own);
    ASSERT_EQ(::chown(own.c_str(), test_support::kOtherUserId, test_support::kOtherUserId), 0);
    const std::string user = std::to_string(test_support::kOtherUserId);

    const struct {
        const char* program;
        const char* steps;
    } cases[] = {
        {"KUPON1", "answer no STOP | CRATE NEW DATABASE\n"},
        {"KUPON1_prenos", "dialog LOC | KUPON1 prenos podataka\npress KRAJ\n"},
        {"database_change", "dialog DATABASE NA SERVERU\npress Baza podataka KORENDIR3\npress OK\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        std::ofstream(own / "run.script") << c.steps;
        const fs::path log = own / "gui.log";
        fs::remove(log);
        const RunOutput r = run_command("cd '" + folder.string() + "' && " + test_support::hidden_build_tree_prefix()
                                            + " setpriv --reuid " + user + " --regid " + user
                                            + " --clear-groups env HOME='" + own.string() + "' KUPON_PASSWORDS='"
                                            + (own / "pw").string() + "' KUPON_GUI_LOG='" + log.string() + "' ./"
                                            + c.program + " --gui-script '" + (own / "run.script").string() + "' 2>&1",
                                        log);
        EXPECT_EQ(r.code, 0) << r.out << r.log;
    }
    struct stat st {};
    ASSERT_EQ(::stat((folder / "FIRME" / "FIRMA-01" / "2001" / "KUPON2.DBF").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, test_support::kOtherUserId);
    ASSERT_EQ(::stat((folder / "OSNOVKA.INI").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, test_support::kOtherUserId);
}

} // namespace
