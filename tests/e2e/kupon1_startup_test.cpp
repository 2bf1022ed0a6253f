// The KUPON1 program started from a scratch program folder, driven by a script file.
#include <gtest/gtest.h>

#include "program_run.h"

namespace {

namespace fs = std::filesystem;
using e2e::RunOutput;

class Kupon1Startup : public e2e::ProgramRun {};

// An empty script gives the run no steps. Without the client files in the program folder, the run
// exits with code 1, and its log names the missing adsloc32.dll by its full path. It stops before
// any FIRME folder is made.
TEST_F(Kupon1Startup, WithoutTheClientFilesTheProgramStopsWithTheirList)
{
    script("");
    const RunOutput r = run();
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_NE(r.log.find("ADS SERVER: Nedostaju programi za rad"), std::string::npos) << r.log;
    EXPECT_NE(r.log.find((program_ / "adsloc32.dll").string()), std::string::npos) << r.log;
    EXPECT_FALSE(fs::exists(program_ / "FIRME"));
}

TEST_F(Kupon1Startup, AFirstStartOffersANewDatabaseAndEndsOnNo)
{
    // Unlike the test above, an empty ADSNO file is put in the program folder, and the start gets
    // past that check to the new-database question.
    std::ofstream(program_ / "ADSNO");
    // Answering no still ends with code 0. The three KUPON tables exist afterwards, but a register
    // such as MASHINE.DBF is never made.
    script("answer no STOP | CRATE NEW DATABASE\n");
    const RunOutput r = run();
    EXPECT_EQ(r.code, 0) << r.out << r.log;
    EXPECT_NE(r.log.find("START PROGRAMA..."), std::string::npos) << r.log;
    for (const char* table : {"KUPON2.DBF", "KUPON1.DBF", "KUPON0.DBF"})
        EXPECT_TRUE(fs::exists(data() / table)) << table;
    EXPECT_FALSE(fs::exists(data() / "MASHINE.DBF"));
}

TEST_F(Kupon1Startup, ANewDemoDatabaseThenTheMainWindow)
{
    // The demo database run only builds the registers with their indexes and asks for a restart. A
    // second run is needed to reach the main window.
    RunOutput r = make_demo_database();
    EXPECT_EQ(r.code, 0) << r.out << r.log;
    EXPECT_NE(r.log.find("BAZA PODATAKA JE OBNOVLJENA - RESTARTUJTE PROGRAM"), std::string::npos) << r.log;
    for (const char* table : {"MASHINE.DBF", "RADNICI.DBF", "NALOZI.DBF", "ZASTOJI.DBF", "SP_ROBE.DBF"})
        EXPECT_TRUE(fs::exists(data() / table)) << table;
    // Each register's index files come with it: other programs open the tables with them.
    for (const char* index : {"RADNICI.NTX", "ZASTOJI.NTX", "SP_ROBEN.NTX", "SP_ROBES.NTX"})
        EXPECT_TRUE(fs::exists(data() / index)) << index;

    // This second run opens the main window and closes it with KRAJ. This run forms SMENA.DBF and
    // writes the machine mark WDC-001 into KUPON1.INI.
    script("dialog LOC | KUPON*\npress KRAJ\n");
    r = run();
    EXPECT_EQ(r.code, 0) << r.out << r.log;
    EXPECT_NE(r.log.find("FORMIRANA SMENA RUKOVAOCA MAŠINAMA"), std::string::npos) << r.log;
    EXPECT_TRUE(fs::exists(data() / "SMENA.DBF"));
    std::ifstream ini(program_ / "KUPON1.INI");
    std::stringstream text;
    text << ini.rdbuf();
    EXPECT_NE(text.str().find("cOznaka___masine=WDC-001"), std::string::npos) << text.str();
}

TEST_F(Kupon1Startup, SetPasswordStoresOnlyAHashAndStartsNothing)
{
    // The same password is typed twice, as entry and confirmation. The stored line must begin with
    // "5=$argon2id$" and must not hold the typed text.
    script("password \"NOVA ŠIFRA ZA NIVO 5\" tajna-5\npassword \"NOVA ŠIFRA ZA NIVO 5\" tajna-5\n");
    RunOutput r = run("--set-password 5");
    EXPECT_EQ(r.code, 0) << r.out << r.log;
    std::ifstream in(root_ / "pw");
    std::stringstream text;
    text << in.rdbuf();
    // rfind with a start of 0 can only match at position 0, so this checks for a prefix.
    EXPECT_EQ(text.str().rfind("5=$argon2id$", 0), 0u) << text.str();
    EXPECT_EQ(text.str().find("tajna-5"), std::string::npos);
    EXPECT_FALSE(fs::exists(program_ / "FIRME"));

    script("");
    // The option without a level is refused with exit code 2.
    r = run("--set-password");
    EXPECT_EQ(r.code, 2) << r.out;
}

// A scripted run of the password option is checked like any other: steps it never
// used make it fail.
TEST_F(Kupon1Startup, ASetPasswordRunWithUnusedScriptStepsFails)
{
    // The third step answers a question this run never asks, so part of the script is left unused.
    script("password \"NOVA ŠIFRA ZA NIVO 5\" tajna-5\npassword \"NOVA ŠIFRA ZA NIVO 5\" tajna-5\n"
           "answer yes NEMA TAKVOG PITANJA\n");
    const RunOutput r = run("--set-password 5");
    EXPECT_NE(r.code, 0) << r.out << r.log;
    EXPECT_NE(r.out.find("nije iskorišćena do kraja"), std::string::npos) << r.out;
}

} // namespace

namespace {

// A program folder under a Cyrillic user name: the first start refuses it with a box
// that names it, before a data address that could not be read back is stored.
TEST_F(Kupon1Startup, AProgramFolderCodePage1250CannotHoldIsRefusedAtTheFirstStart)
{
    const fs::path folder = root_ / "Корисник" / "program";
    fs::create_directories(folder);
    // Only the program is copied into the Cyrillic folder. The empty ADSNO beside it lets the
    // start get past the client-file check, as in the earlier test.
    fs::copy_file(program_ / "KUPON1", folder / "KUPON1");
    std::ofstream(folder / "ADSNO");
    script("");
    const fs::path log = root_ / "gui.log";
    const std::string command = "cd '" + root_.string() + "' && KUPON_PASSWORDS='" + (root_ / "pw").string()
                                + "' KUPON_GUI_LOG='" + log.string() + "' '" + (folder / "KUPON1").string()
                                + "' --gui-script run.script 2>&1";
    // The same command runs twice and both runs must refuse with exit 1. The checks below show the
    // first refusal left neither SERVER.DBF nor FIRME for the second start to find.
    for (int start = 0; start < 2; ++start) {
        FILE* pipe = ::popen(command.c_str(), "r");
        ASSERT_TRUE(pipe);
        std::string out;
        char buffer[4096];
        while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
            out.append(buffer, n);
        const int status = ::pclose(pipe);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << out;
        const std::string text = e2e::read_text(log);
        EXPECT_NE(text.find("PUTANJA PROGRAMA SADRŽI ZNAKOVE KOJE PROGRAM NE MOŽE DA ZAPAMTI"), std::string::npos)
            << text;
        EXPECT_NE(text.find(folder.string()), std::string::npos) << text;
        EXPECT_FALSE(fs::exists(folder / "SERVER.DBF"));
        EXPECT_FALSE(fs::exists(folder / "FIRME"));
    }
}

} // namespace
