// Settings files another user put into a program folder every terminal user may write: the
// real KUPON1 ignores them whole, names them once, and sends nothing where they point. In an
// office laid out by the project's script, what an operator plants for root (a link at the data
// folder, a file of root's moved in as a marker) gives root's programs nothing to act on. The
// operators are users the system knows (daemon, bin, sys); the office tests need root.
#include <gtest/gtest.h>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "program_run.h"
#include "support/other_user.h"

namespace {

namespace fs = std::filesystem;
using e2e::RunOutput;

class PlantedSettings : public e2e::ProgramRun {};

// The files below a folder, folders left out.
int files_below(const fs::path& folder)
{
    int count = 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        count += entry.is_regular_file() ? 1 : 0;
    return count;
}

// The other user's OSNOVKA.INI names their folders as the backup folder and as the mount of
// the USB drive, and chooses that drive: "Pošalji podatke na USB drajv" copies the archive and
// the registers to the default backup folder only, and says the USB drive is not set.
TEST_F(PlantedSettings, SendingToTheUsbDriveCopiesNothingIntoAnotherUsersFolders)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "acting as a second local user needs root";
    RunOutput r = make_demo_database();
    ASSERT_EQ(r.code, 0) << r.out << r.log;

    const fs::path theirs = root_ / "theirs";
    fs::create_directories(theirs / "arhiva");
    fs::create_directories(theirs / "usb" / "KUPON1_ARHIVA");
    for (const fs::path& f : {theirs, theirs / "arhiva", theirs / "usb", theirs / "usb" / "KUPON1_ARHIVA"})
        ASSERT_EQ(::chown(f.c_str(), test_support::kOtherUserId, test_support::kOtherUserId), 0);
    ASSERT_EQ(::chmod(program_.c_str(), 01777), 0);
    const fs::path ini = program_ / "OSNOVKA.INI";
    const std::string planted = "[SISTEM]\r\narhiva=" + (theirs / "arhiva").string() + "\r\nusb_drajv="
                                + (theirs / "usb").string() + "\r\n[Korendir_CFG]\r\nCFG_ZIPDRAJV=E\r\n";
    ASSERT_EQ(test_support::own_file_of_other_user(ini, planted, 0644), 0);

    // This user's own backup folder, the default one.
    const fs::path home = root_ / "home";
    fs::create_directories(home);
    const char* old_home = std::getenv("HOME");
    const std::string saved_home = old_home ? old_home : "";
    ::setenv("HOME", home.c_str(), 1);
    script("dialog LOC | KUPON*\n"
           "press Pošalji podatke na USB drajv\n"
           "press KRAJ\n");
    r = run();
    ::setenv("HOME", saved_home.c_str(), 1);
    EXPECT_EQ(r.code, 0) << r.out << r.log;

    EXPECT_EQ(files_below(theirs), 0) << r.log;
    EXPECT_EQ(r.log.find("K O P I R A N O"), std::string::npos) << r.log;
    EXPECT_NE(r.log.find("KOPIRANO SAMO U ARHIVSKI HDD FOLDER"), std::string::npos) << r.log;
    EXPECT_TRUE(fs::exists(home / "KUPON1_ARHIVA" / "RADNICI.DBF")) << r.log;
    // Named once, with why (root's own settings beside it do not count either in a folder
    // others add names to: they have a box of their own).
    const std::string named = "Podešavanja iz ovog fajla se ne koriste, | program radi sa podrazumevanim i ne upisuje ih "
                              "u taj fajl: | " + ini.string() + ": fajl pripada drugom korisniku";
    const std::size_t at = r.log.find(named);
    EXPECT_NE(at, std::string::npos) << r.log;
    EXPECT_EQ(r.log.find(named, at + 1), std::string::npos) << r.log;
    // Their file as they made it.
    EXPECT_EQ(e2e::read_text(ini), planted);
    struct stat st {};
    ASSERT_EQ(::stat(ini.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, test_support::kOtherUserId);
}

// An office laid out by the script, its operators the system's users daemon, bin and sys.
class PlantedInOffice : public e2e::ProgramRun {
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "laying out an office and acting as its operators needs root";
        for (const char* name : {"daemon", "bin", "sys"})
            if (!::getpwnam(name))
                GTEST_SKIP() << "no user " << name << " to act as an operator";
        if (std::system("command -v setpriv >/dev/null") != 0)
            GTEST_SKIP() << "no setpriv";
        group_ = "kuponplant" + std::to_string(::getpid());
        ProgramRun::SetUp();
        install("KUPON1_prenos");
        const RunOutput r = make_demo_database();
        ASSERT_EQ(r.code, 0) << r.out << r.log;
        ASSERT_EQ(::chmod(root_.c_str(), 0755), 0);
        const std::string layout = "bash '" KUPON_SOURCE_DIR "/scripts/office-layout.sh' " + group_ + " '"
                                   + program_.string() + "' daemon bin sys >/dev/null";
        ASSERT_EQ(std::system(layout.c_str()), 0);
    }
    void TearDown() override
    {
        if (!group_.empty()) {
            ProgramRun::TearDown();
            (void)std::system(("groupdel " + group_ + " 2>/dev/null").c_str());
        }
    }

    // A shell command run as the operator daemon, with the groups a login gives; its exit code.
    int as_operator(const std::string& command)
    {
        const struct passwd* user = ::getpwnam("daemon");
        const std::string line = "setpriv --reuid daemon --regid " + std::to_string(user->pw_gid)
                                 + " --init-groups -- sh -c '" + command + "'";
        return std::system(line.c_str());
    }

    // A folder only root may enter, with files of root's in it: every name and its bytes.
    std::map<std::string, std::string> contents(const fs::path& folder)
    {
        std::map<std::string, std::string> found;
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            found[entry.path().lexically_relative(folder).string()] = entry.is_regular_file() ? e2e::read_text(entry.path()) : "/";
        return found;
    }

    std::string group_;
};

// An operator replaces the office's data folder with a link to a folder only root may write,
// holding what a data folder holds in the middle of a shift change and a generation. Root's
// KUPON1, and root's KUPON1_prenos only opened and closed, refuse that data folder with a box
// naming the link and its owner, and leave the folder of root's as it was: nothing made,
// removed or rewritten, no new database offered.
TEST_F(PlantedInOffice, RootRefusesADataFolderAnOperatorReplacedWithALink)
{
    const fs::path closed = root_ / "samo-root";
    fs::create_directories(closed / "2001");
    for (const char* name : {"SMENA.NEW", "SMENA.OLD", "KUPON2.GEN"})
        std::ofstream(closed / "2001" / name) << "root's " << name;
    fs::copy_file(data() / "RADNICI.DBF", closed / "2001" / "RADNICI.DBF");
    ASSERT_EQ(::chmod(closed.c_str(), 0700), 0);
    const auto before = contents(closed);
    const fs::path firm = program_ / "FIRME" / "FIRMA-01";
    ASSERT_EQ(as_operator("mv \"" + firm.string() + "\" \"" + firm.string() + ".staro\" && ln -s \"" + closed.string()
                          + "\" \"" + firm.string() + "\""),
              0);
    ASSERT_TRUE(fs::is_symlink(firm));

    for (const char* program : {"KUPON1", "KUPON1_prenos"}) {
        SCOPED_TRACE(program);
        script("answer yes STOP | CRATE NEW DATABASE\n"
               "dialog LOC | KUPON*\n"
               "press KRAJ\n");
        const RunOutput r = run_program(program);
        EXPECT_EQ(r.code, 1) << r.out << r.log;
        EXPECT_NE(r.log.find("BAZA PODATAKA NIJE DOSTUPNA"), std::string::npos) << r.log;
        EXPECT_NE(r.log.find(firm.string() + " (vezu je postavio korisnik daemon)"), std::string::npos) << r.log;
        EXPECT_EQ(r.log.find("CRATE NEW DATABASE"), std::string::npos) << r.log;
        EXPECT_EQ(contents(closed), before);
    }
}

// An operator moves a file of root's (0644, from a folder the operator may write) into the
// office's sticky program folder as "adm" and as "dbfcontrol": the sticky bit stops renaming
// root's names, not adding new ones. Root's next start turns on no administrator mode and
// makes no new database: each marker is named in a box that tells root to start as an
// operator, and the year archive stays as it was.
TEST_F(PlantedInOffice, RootCountsNoMarkerAnOperatorMovedIntoTheOffice)
{
    const fs::path drop = root_ / "kod-operatera";
    fs::create_directories(drop);
    for (const char* name : {"izvestaj.log", "beleska.txt"}) {
        std::ofstream(drop / name) << "root's " << name;
        ASSERT_EQ(::chmod((drop / name).c_str(), 0644), 0);
    }
    const struct passwd* daemon = ::getpwnam("daemon");
    ASSERT_EQ(::chown(drop.c_str(), daemon->pw_uid, daemon->pw_gid), 0);
    const std::string archive = e2e::read_text(data() / "KUPON2.DBF").substr(4, 4);   // its record count
    ASSERT_EQ(as_operator("mv \"" + (drop / "izvestaj.log").string() + "\" \"" + (program_ / "adm").string()
                          + "\" && mv \"" + (drop / "beleska.txt").string() + "\" \"" + (program_ / "dbfcontrol").string()
                          + "\""),
              0);
    struct stat st {};
    ASSERT_EQ(::stat((program_ / "adm").c_str(), &st), 0);
    ASSERT_EQ(st.st_uid, 0u) << "root's own file, moved in";

    // No answer to a new database: were one offered, the script would stop there.
    script("dialog LOC | KUPON*\n"
           "press KRAJ\n");
    const RunOutput r = run();
    EXPECT_EQ(r.code, 0) << r.out << r.log;
    EXPECT_NE(r.log.find("Administratorska ovlašćenja nisu uključena:"), std::string::npos) << r.log;
    EXPECT_NE(r.log.find("Nova baza podataka nije formirana (zahtev dbfcontrol nije prihvaćen),"), std::string::npos)
        << r.log;
    EXPECT_NE(r.log.find(program_.string() + ": u folder i drugi korisnici mogu da dodaju fajlove"), std::string::npos)
        << r.log;
    EXPECT_NE(r.log.find("Startujte programe kao operater"), std::string::npos) << r.log;
    EXPECT_EQ(r.log.find("SLEDI GENERISANJE NOVE BAZE PODATAKA"), std::string::npos) << r.log;
    EXPECT_EQ(e2e::read_text(data() / "KUPON2.DBF").substr(4, 4), archive);
}

// Root's transfer program in the office: root's own settings file there (root's alone, as root
// left it) does not count, since the operators add names to the folder: no computer is there to
// send program files to, the file stays root's alone as it was (never rewritten as the
// group's), and the box says to start the programs as an operator.
TEST_F(PlantedInOffice, RootsTransferProgramLeavesItsSettingsFileAsItWas)
{
    const fs::path ini = program_ / "KUPON1_prenos.INI";
    const std::string settings = "[FOLDER]\r\noffice_folder=" + program_.string() + "\r\nR3_folder=" + (root_ / "r3").string()
                                 + "\r\n";
    std::ofstream(ini, std::ios::binary) << settings;
    ASSERT_EQ(::chmod(ini.c_str(), 0644), 0);
    struct stat before {};
    ASSERT_EQ(::stat(ini.c_str(), &before), 0);

    // No computer to send to: the send's window has no computer's button.
    script("dialog LOC | KUPON1 prenos podataka\n"
           "press oSlanje\n"
           "dialog Slanje podataka u KUPON računare\n"
           "press KRAJ\n"
           "dialog LOC | KUPON1 prenos podataka\n"
           "press KRAJ\n");
    const RunOutput r = run_program("KUPON1_prenos");
    EXPECT_EQ(r.code, 0) << r.out << r.log;
    EXPECT_NE(r.log.find(program_.string() + ": u folder i drugi korisnici mogu da dodaju fajlove"), std::string::npos)
        << r.log;
    EXPECT_NE(r.log.find("Startujte programe kao operater"), std::string::npos) << r.log;
    EXPECT_EQ(e2e::read_text(ini), settings);
    struct stat after {};
    ASSERT_EQ(::stat(ini.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode & 07777, 0644u);
    EXPECT_EQ(after.st_uid, 0u);
}

} // namespace
