// Runs of the transfer program KUPON1_prenos and the database chooser database_change,
// headless, from a scratch program folder: a send and a receive between the office tree
// (the program folder) and a production computer's share mapped to a local folder, a new
// program version sent that starts there with the build tree out of reach, a database
// root chosen and stored, and a copy of a started program folder pointed at its own data.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "program_run.h"
#include "support/other_user.h"
#include "support/program_folder.h"

namespace {

namespace fs = std::filesystem;
using e2e::RunOutput;

class TransferPrograms : public e2e::ProgramRun {
protected:
    void SetUp() override
    {
        ProgramRun::SetUp();
        install("KUPON1_prenos");
        install("database_change");
        std::ofstream(program_ / "ADSNO");
        fs::create_directories(data());
    }
    static void write(const fs::path& file, const std::string& bytes)
    {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }
    fs::path production() const { return root_ / "r3"; }
    // The office tree is the program folder; production computer R3's share is root/r3.
    void configure_r3()
    {
        write(program_ / "OSNOVKA.INI", "[PUTANJE]\r\n\\\\R3\\KUPON=" + production().string() + "\r\n");
        write(program_ / "KUPON1_prenos.INI",
              "[FOLDER]\r\noffice_folder=" + program_.string() + "\r\nR3_folder=\\\\R3\\KUPON\r\n");
    }
};

TEST_F(TransferPrograms, RegisterSentToAProductionComputerAndTheArchiveReceivedBack)
{
    configure_r3();
    const fs::path office3 = program_ / "FIRME" / "FIRMA-03" / "2001";
    const fs::path r3 = production() / "FIRME" / "FIRMA-01" / "2001";
    write(office3 / "SP_ROBE.DBF", "articles of the office");
    write(r3 / "KUPON2.DBF", "archive of R3");
    write(r3 / "KUPON1.DBF", "working list of R3");
    write(r3 / "KUPON0.DBF", "scratch of R3");

    script("dialog LOC | KUPON1 prenos podataka\n"
           "press oSlanje\n"
           "dialog Slanje podataka u KUPON računare\n"
           "press R3\n"
           "dialog Šta se šalje\n"
           "press Lista artikala: materijal, proizvodi\n"
           "press GAK Godišnja Arhiva Kupona\n"
           "close\n"
           "dialog Slanje podataka u KUPON računare\n"
           "press Slanje u Kupon računar  R3\n"
           "answer no STOP--PROČITAJ UPOZORENJE\n"
           "press KRAJ\n"
           "dialog LOC | KUPON1 prenos podataka\n"
           "press oPrijem\n"
           "dialog Prijem podataka iz KUPON računara\n"
           "press Prijem iz Kupon računara  R3\n"
           "key 27\n"
           "dialog LOC | KUPON1 prenos podataka\n"
           "press KRAJ\n");
    const e2e::RunOutput r = run_program("KUPON1_prenos");
    ASSERT_EQ(r.code, 0) << r.out << r.log;
    EXPECT_EQ(e2e::read_text(r3 / "SP_ROBE.DBF"), "articles of the office");
    // The receive brought the archive back (the same check list serves both ways) and
    // the register too.
    EXPECT_EQ(e2e::read_text(office3 / "KUPON2.DBF"), "archive of R3");
    EXPECT_EQ(e2e::read_text(office3 / "KUPON0.DBF"), "scratch of R3");
    EXPECT_NE(r.log.find("SP_ROBE.DBF"), std::string::npos) << r.log;
    EXPECT_NE(r.log.find("Podaci su preneti"), std::string::npos) << r.log;
    const std::string ini = e2e::read_text(program_ / "KUPON1_prenos.INI");
    EXPECT_NE(ini.find("[R3]"), std::string::npos) << ini;
}

// Another user put "korendir9.dll" and "libevil.so" in root's program folder while every user
// could write it (1777); root closes the folder to others (a folder others may add names to
// holds no settings or program of root's at all) and sends the new libraries to a production
// computer. Neither planted library is sent, a box names each, and production's KORENDIR9.DLL
// stays as it was; root's own library goes.
TEST_F(TransferPrograms, LibrariesAnotherUserPlantedAreNotSent)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "acting as a second local user needs root";
    configure_r3();
    fs::create_directories(program_ / "FIRME" / "FIRMA-03" / "2001");
    fs::create_directories(production() / "FIRME" / "FIRMA-01" / "2001");
    write(production() / "KORENDIR9.DLL", "production's engine");
    write(program_ / "libkupon.so", "root's library");
    ASSERT_EQ(::chmod(program_.c_str(), 01777), 0);
    ASSERT_EQ(test_support::own_file_of_other_user(program_ / "korendir9.dll", "planted engine", 0755), 0);
    ASSERT_EQ(test_support::own_file_of_other_user(program_ / "libevil.so", "planted library", 0755), 0);
    ASSERT_EQ(::chmod(program_.c_str(), 0755), 0);

    script("dialog LOC | KUPON1 prenos podataka\n"
           "press oSlanje\n"
           "dialog Slanje podataka u KUPON računare\n"
           "press R3\n"
           "dialog Šta se šalje\n"
           "press DLL Programi nova verzija\n"
           "close\n"
           "dialog Slanje podataka u KUPON računare\n"
           "press Slanje u Kupon računar  R3\n"
           "press KRAJ\n"
           "dialog LOC | KUPON1 prenos podataka\n"
           "press KRAJ\n");
    const e2e::RunOutput r = run_program("KUPON1_prenos");
    ASSERT_EQ(r.code, 0) << r.out << r.log;
    EXPECT_EQ(e2e::read_text(production() / "KORENDIR9.DLL"), "production's engine");
    EXPECT_FALSE(fs::exists(production() / "korendir9.dll"));
    EXPECT_FALSE(fs::exists(production() / "libevil.so"));
    EXPECT_EQ(e2e::read_text(production() / "libkupon.so"), "root's library");
    for (const char* planted : {"korendir9.dll", "libevil.so"})
        EXPECT_NE(r.log.find((program_ / planted).string() + ": fajl pripada drugom korisniku"), std::string::npos)
            << planted << "\n"
            << r.log;
}

// Root sends a new version from an office program folder laid out from the build (the main
// program, the engine and the templates) to a production computer whose folder holds an old
// program and template; there KUPON1 starts, makes its database and prints through the sent engine with the
// build tree and the checkout hidden, as on a computer that never had them.
TEST_F(TransferPrograms, ANewVersionSentStartsThereWithTheBuildTreeHidden)
{
    if (const std::string why = test_support::build_tree_hiding_refused(); !why.empty())
        GTEST_SKIP() << why;
    ASSERT_TRUE(test_support::lay_out_program_folder(program_));
    configure_r3();
    fs::create_directories(program_ / "FIRME" / "FIRMA-03" / "2001");
    fs::create_directories(production() / "FIRME" / "FIRMA-01" / "2001");
    write(production() / "ADSNO", "");
    write(production() / "KUPON1", "#!/bin/sh\necho 'the old version'\nexit 3\n");
    write(production() / "REPORT" / "TXT-P.FR3", "the old template");
    fs::permissions(production() / "KUPON1", fs::perms::owner_all, fs::perm_options::add);

    script("dialog LOC | KUPON1 prenos podataka\n"
           "press oSlanje\n"
           "dialog Slanje podataka u KUPON računare\n"
           "press R3\n"
           "dialog Šta se šalje\n"
           "press EXE/INI Programi nova verzija\n"
           "press DLL Programi nova verzija\n"
           "press REPORT Programi nova verzija\n"
           "close\n"
           "dialog Slanje podataka u KUPON računare\n"
           "press Slanje u Kupon računar  R3\n"
           "press KRAJ\n"
           "dialog LOC | KUPON1 prenos podataka\n"
           "press KRAJ\n");
    RunOutput r = run_program("KUPON1_prenos");
    ASSERT_EQ(r.code, 0) << r.out << r.log;
    for (const char* sent : {"KUPON1", "KORENDIR9.DLL", "REPORT/TXT-P.FR3"})
        EXPECT_EQ(e2e::read_text(production() / sent), e2e::read_text(program_ / sent)) << sent;

    // KUPON1 of the production folder, started there (the run starts programs of program_).
    const fs::path pdf = root_ / "pdf";
    fs::create_directories(pdf);
    environment_ = test_support::hidden_build_tree_prefix() + " KUPON_REPORT_HEADLESS='" + pdf.string() + "'";
    const std::string there = "../" + production().filename().string() + "/KUPON1";
    script("answer yes STOP | CRATE NEW DATABASE\n");
    r = run_program(there);
    ASSERT_EQ(r.code, 0) << r.out << r.log;
    EXPECT_NE(r.log.find("BAZA PODATAKA JE OBNOVLJENA - RESTARTUJTE PROGRAM"), std::string::npos) << r.log;
    EXPECT_TRUE(fs::exists(production() / "FIRME" / "FIRMA-01" / "2001" / "MASHINE.DBF"));
    script("dialog LOC | KUPON*\n"
           "press  Lista Kupona za smenu i sve mašine\n"
           "answer yes SMENSKI KUPONI ZA SMENU I SVE MAŠINE\n"
           "dialog LOC | KUPON*\n"
           "press KRAJ\n");
    r = run_program(there);
    ASSERT_EQ(r.code, 0) << r.out << r.log;
    EXPECT_EQ(std::distance(fs::directory_iterator(pdf), fs::directory_iterator()), 1) << r.out << r.log;
}

TEST_F(TransferPrograms, ChooserStoresTheChosenRootAndEnds)
{
    script("dialog DATABASE NA SERVERU\n"
           "press Baza podataka KORENDIR3\n"
           "press OK\n");
    const e2e::RunOutput r = run_program("database_change");
    ASSERT_EQ(r.code, 0) << r.out << r.log;
    const std::string ini = e2e::read_text(program_ / "OSNOVKA.INI");
    EXPECT_NE(ini.find("[APPSYS]"), std::string::npos) << ini;
    EXPECT_NE(ini.find("database=3"), std::string::npos) << ini;
    EXPECT_NE(r.log.find("OBAVEZAN RESTART PROGRAMA"), std::string::npos) << r.log;
    // No table engine, no table: the data folder stays untouched.
    EXPECT_TRUE(fs::is_empty(data()));
}

// A started demo folder copied with cp -a, the original then gone: the copy's user folder still
// names the original's data, so its start stops. The README's command (the users' SERVER.DBF
// removed in the copy) points the copy at its own data: it starts there and stores that address.
TEST_F(TransferPrograms, ACopiedProgramFolderIsPointedAtItsOwnDataByTheReadmesCommand)
{
    const fs::path demo = root_ / "demo";
    const std::string make_demo = "bash '" + std::string(KUPON_SOURCE_DIR) + "/scripts/make-demo.sh' '"
                                  + KUPON_BINARY_DIR + "' '" + demo.string() + "' >'" + (root_ / "make-demo.out").string()
                                  + "' 2>&1";
    ASSERT_EQ(std::system(make_demo.c_str()), 0) << e2e::read_text(root_ / "make-demo.out");
    std::vector<fs::path> addresses;
    for (const fs::directory_entry& e : fs::directory_iterator(demo))
        if (fs::exists(e.path() / "SERVER.DBF"))
            addresses.push_back(e.path() / "SERVER.DBF");
    ASSERT_FALSE(addresses.empty()) << "the demo's first start stored its user's data address";

    const fs::path copy = root_ / "copy";
    ASSERT_EQ(std::system(("cp -a '" + demo.string() + "' '" + copy.string() + "'").c_str()), 0);
    fs::rename(demo, root_ / "gone");
    const fs::path log = root_ / "copy.log";
    const auto start_copy = [&] {
        return run_command("cd '" + copy.string() + "' && KUPON_PASSWORDS='" + (root_ / "pw").string()
                               + "' KUPON_GUI_LOG='" + log.string() + "' ./KUPON1 --gui-script '"
                               + (root_ / "run.script").string() + "' 2>&1",
                           log);
    };
    script("");
    RunOutput r = start_copy();
    EXPECT_NE(r.code, 0);
    EXPECT_NE(r.log.find("BAZA PODATAKA NIJE DOSTUPNA"), std::string::npos) << r.out << r.log;
    EXPECT_NE(r.log.find(demo.string() + "\\FIRME\\FIRMA-01\\2001"), std::string::npos) << r.log;

    ASSERT_EQ(std::system(("rm -f -- '" + copy.string() + "'/*/SERVER.DBF").c_str()), 0);
    script("dialog LOC | KUPON*\npress KRAJ\n");
    r = start_copy();
    ASSERT_EQ(r.code, 0) << r.out << r.log;
    for (const fs::path& table : addresses) {
        const fs::path there = copy / table.parent_path().filename() / "SERVER.DBF";
        EXPECT_NE(e2e::read_text(there).find(copy.string() + "\\FIRME\\FIRMA-01\\2001"), std::string::npos) << there;
    }
    EXPECT_TRUE(fs::exists(copy / "FIRME" / "FIRMA-01" / "2001" / "SMENA.DBF")) << "the start worked in the copy";
    EXPECT_FALSE(fs::exists(root_ / "gone" / "FIRME" / "FIRMA-01" / "2001" / "SMENA.DBF"));
}

} // namespace
