// What a send takes from the office's program folder: only files that count for the user
// who sends (no other user's library reaches a production computer), each written there
// under its own exact name; and the rights of what the transfer writes into an office
// folder that root gave to a group of operators.
#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/osnovka/ini.h"
#include "support/other_user.h"
#include "transfer/file_copy.h"
#include "transfer/program_files.h"
#include "transfer/table_transfer.h"
#include "transfer_fixture.h"

namespace {

namespace fs = std::filesystem;

using transfer::Direction;

// A summary row as the send's summary window lists it.
std::string row(int n, const std::string& name, bool copied)
{
    return "  " + std::to_string(n) + "    " + name + std::string(30 - name.size(), '-')
           + (copied ? "--- Fajl je prenet" : "------------------- Prenos nije uspeo");
}

class SentFiles : public transfer_test::TransferTest {
protected:
    void SetUp() override
    {
        TransferTest::SetUp();
        configure({7});
        make_folders({7});
        osnovka::INI_WRITE("L", "R7", "EXE", false, transfer::proc().ini);
        osnovka::INI_WRITE("L", "R7", "DLL", true, transfer::proc().ini);
    }
    // The lines of the one summary window shown.
    std::vector<std::string> summary()
    {
        std::vector<std::string> lines;
        for (const gui::BoxRecord& b : script().boxes())
            if (b.kind == gui::BoxKind::ReadOnlyText)
                lines = b.lines;
        return lines;
    }
    std::vector<std::string> error_boxes() const
    {
        std::vector<std::string> out;
        for (const std::string& text : box_texts())
            if (text.rfind("STOP|", 0) == 0)
                out.push_back(text);
        return out;
    }
    // The box of a library refused for the reason given: new versions are root's to install.
    std::string refused_box(const std::string& name, const std::string& why) const
    {
        return "STOP|" + name + "\nNova verzija nije preneta:\n" + (office() / name).string() + ": " + why
               + "\nOvaj fajl sme da menja samo korisnik ovog računara ili root."
                 "\nNove verzije programa instalira samo administrator (root).";
    }
    // The box of a settings file refused for the reason given.
    std::string refused_settings_box(const std::string& name, const std::string& why) const
    {
        return "STOP|" + name + "\nFajl nije prenet:\n" + (office() / name).string() + ": " + why
               + "\nOvaj fajl sme da menja samo korisnik ovog računara ili root.";
    }
};

// The office's program folder was open to every user (chmod 1777, as a shared folder is kept)
// while they put files there: another user's library, a library others or a group may change
// and a link are not sent;
// two libraries whose names differ only in case are both refused with one box; root's own
// library is sent. What stood on the production computer stays as it was.
TEST_F(SentFiles, OnlyLibrariesThatCountReachTheProductionComputer)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "acting as a second local user needs root";
    ASSERT_EQ(::chmod(office().c_str(), 01777), 0);
    write(office() / "KORENDIR9.DLL", "root's engine");
    ASSERT_EQ(test_support::own_file_of_other_user(office() / "libevil.so", "planted", 0644), 0);
    write(office() / "SVIMA.DLL", "anyone may change it");
    ASSERT_EQ(::chmod((office() / "SVIMA.DLL").c_str(), 0666), 0);
    write(office() / "GRUPA.DLL", "a group may change it");
    ASSERT_EQ(::chown((office() / "GRUPA.DLL").c_str(), 0, 60000), 0);
    ASSERT_EQ(::chmod((office() / "GRUPA.DLL").c_str(), 0664), 0);
    write(office() / "KUPON.DLL", "root's library");
    ASSERT_EQ(test_support::own_file_of_other_user(office() / "kupon.dll", "planted beside", 0644), 0);
    write(root_ / "private.DLL", "root's private library");
    fs::create_symlink(root_ / "private.DLL", office() / "LINK.DLL");
    // Root sends only from a folder others no longer add names to: in one they may, not even
    // root's own library would count.
    ASSERT_EQ(::chmod(office().c_str(), 0755), 0);
    const struct {
        const char* name;
        const char* before;   // on the production computer; nullptr: not there
    } production[] = {{"GRUPA.DLL", "production's GRUPA"}, {"KUPON.DLL", "production's KUPON"},
                      {"SVIMA.DLL", nullptr},           {"kupon.dll", nullptr},
                      {"libevil.so", nullptr},          {"LINK.DLL", nullptr}};
    for (const auto& p : production)
        if (p.before)
            write(production_root(7) / p.name, p.before);

    transfer::slanje("R7", Direction::Send);

    EXPECT_EQ(summary(), (std::vector<std::string>{"DLL prenos", "", row(1, "GRUPA.DLL", false),
                                                   row(2, "KORENDIR9.DLL", true), row(3, "KUPON.DLL", false),
                                                   row(4, "LINK.DLL", false), row(5, "SVIMA.DLL", false),
                                                   row(6, "kupon.dll", false), row(7, "libevil.so", false)}));
    EXPECT_EQ(error_boxes(),
              (std::vector<std::string>{
                  refused_box("GRUPA.DLL", "fajl mogu da menjaju i drugi korisnici"),
                  "STOP|KUPON.DLL\nkupon.dll\nImena se razlikuju samo po velikim i malim slovima\n"
                  "Nijedan od ovih fajlova nije prenet",
                  refused_box("SVIMA.DLL", "fajl mogu da menjaju i drugi korisnici"),
                  refused_box("libevil.so", "fajl pripada drugom korisniku")}));
    EXPECT_EQ(read(production_root(7) / "KORENDIR9.DLL"), "root's engine");
    for (const auto& p : production) {
        SCOPED_TRACE(p.name);
        if (p.before)
            EXPECT_EQ(read(production_root(7) / p.name), p.before);
        else
            EXPECT_FALSE(fs::exists(fs::symlink_status(production_root(7) / p.name)));
    }
}

// Production's KORENDIR9.DLL and a library of the office named korendir9.dll are two files:
// another user's korendir9.dll is not sent at all, so production's engine stays as it was.
TEST_F(SentFiles, AnotherUsersLibraryNeverReplacesOneOfAnotherCase)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "acting as a second local user needs root";
    ASSERT_EQ(::chmod(office().c_str(), 01777), 0);
    write(production_root(7) / "KORENDIR9.DLL", "production's engine");
    ASSERT_EQ(test_support::own_file_of_other_user(office() / "korendir9.dll", "planted", 0755), 0);

    transfer::slanje("R7", Direction::Send);

    EXPECT_EQ(error_boxes(), (std::vector<std::string>{refused_box("korendir9.dll", "fajl pripada drugom korisniku")}));
    EXPECT_EQ(summary(), (std::vector<std::string>{"DLL prenos", "", row(1, "korendir9.dll", false)}));
    EXPECT_EQ(read(production_root(7) / "KORENDIR9.DLL"), "production's engine");
    EXPECT_FALSE(fs::exists(production_root(7) / "korendir9.dll"));
}

// Root's own korendir9.dll is written under its own name beside production's
// KORENDIR9.DLL, which stays as it was.
TEST_F(SentFiles, ATargetIsWrittenUnderItsExactName)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root sends program files";
    write(production_root(7) / "KORENDIR9.DLL", "production's engine");
    write(office() / "korendir9.dll", "the user's lower-case engine");

    transfer::slanje("R7", Direction::Send);

    EXPECT_TRUE(error_boxes().empty());
    EXPECT_EQ(summary(), (std::vector<std::string>{"DLL prenos", "", row(1, "korendir9.dll", true)}));
    EXPECT_EQ(read(production_root(7) / "KORENDIR9.DLL"), "production's engine");
    EXPECT_EQ(read(production_root(7) / "korendir9.dll"), "the user's lower-case engine");
}

// The program and its settings file are judged the same way: a colleague's KUPON1.INI (in a
// folder that is no office of theirs) and a KUPON1.INI beside a kupon1.ini are not sent.
TEST_F(SentFiles, TheProgramAndItsSettingsAreSentOnlyWhenTheyCount)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "acting as a second local user needs root";
    osnovka::INI_WRITE("L", "R7", "EXE", true, transfer::proc().ini);
    osnovka::INI_WRITE("L", "R7", "DLL", false, transfer::proc().ini);
    ASSERT_EQ(::chmod(office().c_str(), 01777), 0);
    const std::string program = transfer::main_program_file();
    write(office() / program, "#!/bin/sh\necho root's\n");
    ASSERT_EQ(::chmod((office() / program).c_str(), 0755), 0);
    write(production_root(7) / program, "production's program");
    write(production_root(7) / "KUPON1.INI", "production's settings");
    const std::string folded = "STOP|" + program + "\nkupon1\nImena se razlikuju samo po velikim i malim slovima\n"
                               "Nijedan od ovih fajlova nije prenet";

    ASSERT_EQ(test_support::own_file_of_other_user(office() / "KUPON1.INI", "[KUPON]\r\n", 0644), 0);
    ASSERT_EQ(test_support::own_file_of_other_user(office() / "kupon1", "planted", 0755), 0);
    transfer::slanje("R7", Direction::Send);

    EXPECT_EQ(box_texts(), (std::vector<std::string>{folded, refused_settings_box("KUPON1.INI", "fajl pripada drugom korisniku")}));
    EXPECT_EQ(read(production_root(7) / program), "production's program");
    EXPECT_EQ(read(production_root(7) / "KUPON1.INI"), "production's settings");
}

// A register is taken from the data folder as the programs find it, without regard to case,
// and written under the register's own name; a data folder that holds it under two names
// that differ only in case sends neither.
TEST_F(SentFiles, ARegisterUnderTwoNamesOfOneSpellingIsNotSent)
{
    osnovka::INI_WRITE("L", "R7", "DLL", false, transfer::proc().ini);
    osnovka::INI_WRITE("L", "R7", "radnici", true, transfer::proc().ini);
    osnovka::INI_WRITE("L", "R7", "masine", true, transfer::proc().ini);
    write(office_data(7) / "Mashine.dbf", "machines of the office");
    write(office_data(7) / "RADNICI.DBF", "workers of the office");
    write(office_data(7) / "radnici.dbf", "workers under another spelling");
    write(production_data(7) / "RADNICI.DBF", "workers of R7");

    transfer::slanje("R7", Direction::Send);

    EXPECT_EQ(box_texts(), (std::vector<std::string>{"OK|MASHINE.DBF\nPodaci su preneti",
                                                     "STOP|RADNICI.DBF\nradnici.dbf\nImena se razlikuju samo po "
                                                     "velikim i malim slovima\nNijedan od ovih fajlova nije prenet"}));
    EXPECT_EQ(read(production_data(7) / "MASHINE.DBF"), "machines of the office");
    EXPECT_FALSE(fs::exists(production_data(7) / "Mashine.dbf"));
    EXPECT_EQ(read(production_data(7) / "RADNICI.DBF"), "workers of R7");
}

// A pipe put at the target's name on the production computer is never opened (an open
// would wait for a writer for good): the copy takes the name. The copy runs in a child that
// a guard alarm ends should it ever wait.
TEST_F(SentFiles, APipeAtTheTargetsNameDoesNotStallTheCopy)
{
    write(office() / "KORENDIR9.DLL", "engine");
    ASSERT_EQ(::mkfifo((production_root(7) / "KORENDIR9.DLL").c_str(), 0666), 0);
    const std::string source = office().string() + "\\KORENDIR9.DLL";
    const std::string target = production_root(7).string() + "\\KORENDIR9.DLL";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::alarm(60);
        ::_exit(transfer::copy_file(source, target).outcome == transfer::CopyOutcome::Copied ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(production_root(7) / "KORENDIR9.DLL")));
    EXPECT_EQ(read(production_root(7) / "KORENDIR9.DLL"), "engine");
}

// Registers received into an office data folder (root:group, 2775) by one operator stay the
// office's: the group keeps its write right, whoever's file stood there before.
TEST_F(SentFiles, AReceivedRegisterKeepsTheOfficeGroupAndItsWrite)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "acting as an operator of the office needs root";
    const gid_t office_group = 60000;
    for (fs::path folder = office_data(7); folder != root_; folder = folder.parent_path()) {
        ASSERT_EQ(::chown(folder.c_str(), 0, office_group), 0);
        ASSERT_EQ(::chmod(folder.c_str(), 02775), 0);
    }
    write(production_data(7) / "RADNICI.DBF", "workers of R7");
    write(production_data(7) / "MASHINE.DBF", "machines of R7");
    // A colleague received the machines before.
    write(office_data(7) / "MASHINE.DBF", "older machines");
    ASSERT_EQ(::chown((office_data(7) / "MASHINE.DBF").c_str(), 60002, office_group), 0);
    ASSERT_EQ(::chmod((office_data(7) / "MASHINE.DBF").c_str(), 0664), 0);
    const std::string source = transfer::proc().folders.R_folder[6];
    const std::string target = transfer::proc().folders.office_folder[6];

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::umask(022);
        const gid_t groups[] = {office_group};
        if (::setgroups(1, groups) != 0 || ::setgid(office_group) != 0 || ::setuid(60001) != 0)
            ::_exit(2);
        int copied = 0;
        for (const char* table : {"RADNICI.DBF", "MASHINE.DBF"})
            copied += transfer::copy_file(source + "\\" + table, target + "\\" + table).outcome
                      == transfer::CopyOutcome::Copied;
        ::_exit(copied == 2 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    for (const char* table : {"RADNICI.DBF", "MASHINE.DBF"}) {
        SCOPED_TRACE(table);
        struct stat st {};
        ASSERT_EQ(::stat((office_data(7) / table).c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, 60001u);
        EXPECT_EQ(st.st_gid, office_group);
        EXPECT_EQ(st.st_mode & 07777, 0660u) << "nothing for users outside the group";
    }
    EXPECT_EQ(read(office_data(7) / "MASHINE.DBF"), "machines of R7");
}

} // namespace
