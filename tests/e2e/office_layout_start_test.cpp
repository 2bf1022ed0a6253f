// An office as the README makes it: the program folder filled by the install command
// (scripts/install.sh) and laid out by scripts/office-layout.sh. Every start runs with the build
// tree and the checkout out of reach (empty folders mounted over them in a mount namespace of
// its own, as on a computer that never had the checkout). Root's start of KUPON1 there makes and rewrites the
// shift, the journals and the list indexes, yet every operator starts after it, and three
// operators each save a ticket in turn with no refusal box. The operators are users the system
// knows (daemon, bin, sys), members of a group made for the test; it needs root.
#include <gtest/gtest.h>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/osnovka/settings_text.h"
#include "program_run.h"
#include "support/program_folder.h"

namespace {

namespace fs = std::filesystem;
using e2e::RunOutput;

using test_support::hidden_build_tree_command;

class OfficeLayoutStart : public e2e::ProgramRun {
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "laying out an office and acting as its operators needs root";
        for (const char* name : {"daemon", "bin", "sys"}) {
            const struct passwd* user = ::getpwnam(name);
            if (!user)
                GTEST_SKIP() << "no user " << name << " to act as an operator";
            operators_.push_back({name, user->pw_uid});
        }
        if (std::system("command -v setpriv >/dev/null") != 0)
            GTEST_SKIP() << "no setpriv";
        if (const std::string why = test_support::build_tree_hiding_refused(); !why.empty())
            GTEST_SKIP() << why;
        group_ = "kuponoffice" + std::to_string(::getpid());
        // The program folder is made by the install command alone (no copy of the fixture's).
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = fs::temp_directory_path() / ("kupon_e2e_" + std::to_string(::getpid()) + "_" + info->name());
        fs::remove_all(root_);
        fs::create_directories(root_);
        ASSERT_EQ(::chmod(root_.c_str(), 0755), 0);
        program_ = root_ / "program";
        ASSERT_TRUE(test_support::lay_out_program_folder(program_));
    }
    void TearDown() override
    {
        if (!group_.empty()) {
            ProgramRun::TearDown();
            (void)std::system(("groupdel " + group_ + " 2>/dev/null").c_str());
        }
    }

    // One run of KUPON1 (or another program of the folder) with the script written by script(),
    // as `user` ("root": as the test), without the build tree.
    RunOutput run_as(const std::string& user, const std::string& program = "KUPON1")
    {
        const fs::path log = root_ / ("gui-" + user + ".log");
        fs::remove(log);
        std::string as = "";
        if (user != "root") {
            const fs::path home = root_ / ("home-" + user);
            fs::create_directories(home);
            const struct passwd* entry = ::getpwnam(user.c_str());
            EXPECT_EQ(::chown(home.c_str(), entry->pw_uid, entry->pw_gid), 0);
            // The user's groups as a login gives them, the office group among them.
            as = "setpriv --reuid " + user + " --regid " + std::to_string(entry->pw_gid) + " --init-groups -- env HOME='"
                 + home.string() + "' USER=" + user + " ";
        }
        const std::string command = "cd '" + program_.string() + "' && " + as + "env KUPON_PASSWORDS='"
                                    + (root_ / ("pw-" + user)).string() + "' KUPON_GUI_LOG='" + log.string()
                                    + "' ./" + program + " --gui-script '" + (root_ / "run.script").string() + "' 2>&1";
        return run_command(hidden_build_tree_command(command), log);
    }

    // The demo database, made by root's first start before the office is laid out; then the
    // layout, and the scratch folder open to each one's log. The layout's command.
    std::string demo_office()
    {
        script("answer yes STOP | CRATE NEW DATABASE\n");
        const RunOutput r = run_as("root");
        EXPECT_EQ(r.code, 0) << r.out << r.log;
        std::string layout = "bash '" KUPON_SOURCE_DIR "/scripts/office-layout.sh' " + group_ + " '" + program_.string() + "'";
        for (const Operator& op : operators_)
            layout += " " + op.name;
        EXPECT_EQ(std::system((layout + " >/dev/null").c_str()), 0);
        // Each log is written by the one who runs.
        EXPECT_EQ(::chmod(root_.c_str(), 01777), 0);
        return layout;
    }

    struct Operator {
        std::string name;
        uid_t uid;
    };
    std::vector<Operator> operators_;
    std::string group_;
};

// Every error box of a run's log, one a line.
std::string error_boxes(const std::string& log)
{
    std::string boxes;
    std::size_t at = 0;
    while ((at = log.find("box error", at)) != std::string::npos) {
        const std::size_t end = log.find('\n', at);
        boxes += log.substr(at, end - at) + "\n";
        at = end;
    }
    return boxes;
}

TEST_F(OfficeLayoutStart, RootsStartLeavesEveryOperatorAbleToWork)
{
    const std::string layout = demo_office();
    ASSERT_FALSE(HasFailure());
    RunOutput r;

    const std::string start = "dialog LOC | KUPON*\npress KRAJ\n";
    const std::string& ticket = e2e::kTicketEntryScript;
    // Root's start: it is told to start as an operator, and goes on.
    script(start);
    r = run_as("root");
    ASSERT_EQ(r.code, 0) << r.out << r.log;
    EXPECT_NE(r.log.find("Startujte programe kao operater"), std::string::npos) << r.log;
    // Nothing of the data is root's alone, and nothing of it is others' to write.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(program_ / "FIRME")) {
        struct stat st {};
        ASSERT_EQ(::lstat(entry.path().c_str(), &st), 0);
        EXPECT_TRUE(st.st_mode & S_IWGRP) << entry.path();
        EXPECT_FALSE(st.st_mode & (S_IWOTH | S_ISUID)) << entry.path();
    }
    for (int round = 0; round < 2; ++round) {
        for (const Operator& op : operators_) {
            SCOPED_TRACE(op.name + " round " + std::to_string(round));
            script(ticket);
            r = run_as(op.name);
            EXPECT_EQ(r.code, 0) << r.out << r.log;
            EXPECT_EQ(error_boxes(r.log), "") << r.log;
            EXPECT_NE(r.log.find("SNIMLJENO"), std::string::npos) << r.log;
        }
        script(start);
        EXPECT_EQ(run_as("root").code, 0);
    }
    // The programs and root's files stay root's alone.
    for (const char* name : {"KUPON1", "KORENDIR9.DLL", "ADSNO", "root"}) {
        struct stat st {};
        ASSERT_EQ(::lstat((program_ / name).c_str(), &st), 0) << name;
        EXPECT_EQ(st.st_uid, 0u) << name;
        EXPECT_FALSE(st.st_mode & (S_IWGRP | S_IWOTH)) << name;
    }
    // Laid out again (as when an operator joins), the data and the user folders give users
    // outside the group nothing.
    ASSERT_EQ(std::system((layout + " >/dev/null").c_str()), 0);
    for (const fs::path& folder : {program_ / "FIRME", program_ / "root", program_ / operators_[0].name}) {
        struct stat st {};
        ASSERT_EQ(::lstat(folder.c_str(), &st), 0) << folder;
        EXPECT_EQ(st.st_mode & S_IRWXO, 0u) << folder;
    }
}

// A user of this computer made for one test (useradd, with a uid of the test's choosing) and
// removed again (userdel) when the object ends, whatever the test did in between.
class TemporaryUser {
public:
    explicit TemporaryUser(std::string name) : name_(std::move(name)) {}
    ~TemporaryUser() { remove(); }
    TemporaryUser(const TemporaryUser&) = delete;
    TemporaryUser& operator=(const TemporaryUser&) = delete;

    bool add(uid_t uid)
    {
        const std::string command = "useradd -M -u " + std::to_string(uid) + " -s /usr/sbin/nologin " + name_;
        added_ = std::system((command + " >/dev/null 2>&1").c_str()) == 0;
        return added_;
    }
    void remove()
    {
        if (added_)
            (void)std::system(("userdel " + name_ + " >/dev/null 2>&1").c_str());
        added_ = false;
    }
    const std::string& name() const { return name_; }

private:
    std::string name_;
    bool added_ = false;
};

// A uid that neither a user nor a group of this computer has, above `after`.
uid_t free_uid(uid_t after)
{
    uid_t uid = after + 1;
    while (::getpwuid(uid) != nullptr || ::getgrgid(static_cast<gid_t>(uid)) != nullptr)
        ++uid;
    return uid;
}

// The entries of the folder (itself among them) whose owner no user of this computer is.
std::vector<std::string> entries_of_nobody(const fs::path& folder)
{
    std::vector<std::string> found;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        struct stat st {};
        if (::lstat(it->path().c_str(), &st) == 0 && ::getpwuid(st.st_uid) == nullptr)
            found.push_back(it->path().string() + " (" + std::to_string(st.st_uid) + ")");
    }
    return found;
}

// An operator leaves (root removes her account) and comes back under her name as a new account,
// with a new uid; root lays the office out with her name, as for any new operator. Her old user
// folder, another uid's now, is set aside under a name that says whose it was, hers is made anew,
// and her start goes through; no entry of the office keeps a uid nobody has.
TEST_F(OfficeLayoutStart, AnOperatorWhoComesBackUnderHerNameStartsAfterTheLayoutThatAddsHer)
{
    if (std::system("command -v useradd >/dev/null && command -v userdel >/dev/null") != 0)
        GTEST_SKIP() << "no useradd and userdel";
    const std::string layout = demo_office();
    ASSERT_FALSE(HasFailure());
    TemporaryUser vesna("kv" + std::to_string(::getpid()));
    const uid_t first = free_uid(4800);
    ASSERT_TRUE(vesna.add(first));
    const std::string start = "dialog LOC | KUPON*\npress KRAJ\n";
    const fs::path log = root_ / "layout.out";
    ASSERT_EQ(std::system((layout + " '" + vesna.name() + "' >'" + log.string() + "' 2>&1").c_str()), 0)
        << e2e::read_text(log);
    script(start);
    RunOutput r = run_as(vesna.name());
    ASSERT_EQ(r.code, 0) << r.out << r.log;
    EXPECT_EQ(error_boxes(r.log), "") << r.log;
    const fs::path hers = program_ / vesna.name();
    struct stat st {};
    ASSERT_EQ(::lstat(hers.c_str(), &st), 0);
    ASSERT_EQ(st.st_uid, first) << "her first start made her user folder";

    vesna.remove();
    const uid_t second = free_uid(first);
    ASSERT_TRUE(vesna.add(second));
    ASSERT_EQ(std::system((layout + " '" + vesna.name() + "' >'" + log.string() + "' 2>&1").c_str()), 0)
        << e2e::read_text(log);
    const std::string said = e2e::read_text(log);
    const fs::path aside = program_ / (vesna.name() + ".removed-uid-" + std::to_string(first));
    EXPECT_TRUE(fs::is_directory(aside)) << said;
    EXPECT_TRUE(fs::exists(aside / "SERVER.DBF")) << "nothing of the folder set aside is removed";
    EXPECT_NE(said.find(hers.string() + "/ is now " + aside.string() + "/"), std::string::npos) << said;
    ASSERT_EQ(::lstat(hers.c_str(), &st), 0) << said;
    EXPECT_EQ(st.st_uid, second);
    EXPECT_EQ(st.st_gid, ::getgrnam(group_.c_str())->gr_gid);
    EXPECT_EQ(st.st_mode & 07777, 02770u);
    EXPECT_EQ(entries_of_nobody(program_), std::vector<std::string>{}) << said;

    script(start);
    r = run_as(vesna.name());
    EXPECT_EQ(r.code, 0) << r.out << r.log;
    EXPECT_EQ(error_boxes(r.log), "") << r.log;
    EXPECT_TRUE(fs::exists(hers / "SERVER.DBF")) << "her start stored her data address in her own folder";
}

// One operator's request for a new database in the office's program folder (sticky): another
// operator's starts generate nothing (they cannot remove it, so it would act at every start),
// reach the main window and name the request, its owner and who removes it. Its owner's start
// generates once and removes it.
TEST_F(OfficeLayoutStart, AnOperatorsNewDatabaseRequestActsOnceAndOnlyForItsOwner)
{
    demo_office();
    ASSERT_FALSE(HasFailure());
    const std::string start = "dialog LOC | KUPON*\npress KRAJ\n";
    for (const Operator& op : operators_) {
        script(start);
        ASSERT_EQ(run_as(op.name).code, 0) << op.name;
    }
    const fs::path marker = program_ / "dbfcontrol";
    const std::string& owner = operators_[0].name;
    ASSERT_EQ(std::system(("setpriv --reuid " + owner + " --regid " + std::to_string(::getpwnam(owner.c_str())->pw_gid)
                           + " --init-groups -- sh -c \"umask 007 && : > '" + marker.string() + "'\"")
                              .c_str()),
              0);
    const fs::path data = program_ / "FIRME" / "FIRMA-01" / "2001";
    const auto archive = [&] {
        struct stat st {};
        return ::stat((data / "KUPON2.DBF").c_str(), &st) == 0 ? st.st_ino : 0;
    };
    const ino_t before = archive();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(operators_[1].name + " start " + std::to_string(round));
        script(start);
        const RunOutput r = run_as(operators_[1].name);
        EXPECT_EQ(r.code, 0) << r.out << r.log;
        EXPECT_NE(r.log.find("dialog [LOC | KUPON SISTEM"), std::string::npos) << r.log;
        EXPECT_EQ(r.log.find("SLEDI GENERISANJE NOVE BAZE"), std::string::npos) << r.log;
        EXPECT_NE(r.log.find(marker.string() + ": fajl pripada korisniku " + owner), std::string::npos) << r.log;
        EXPECT_NE(r.log.find("sudo '" + (program_ / "office-layout").string() + "' --remove '" + marker.string() + "'"),
                  std::string::npos)
            << r.log;
        EXPECT_EQ(archive(), before) << "the archive was made anew";
        EXPECT_TRUE(fs::exists(marker));
    }
    // Its owner's start acts on it once, then goes on as any start.
    script("");
    RunOutput r = run_as(owner);
    EXPECT_EQ(r.code, 0) << r.out << r.log;
    EXPECT_NE(r.log.find("BAZA PODATAKA JE OBNOVLJENA - RESTARTUJTE PROGRAM"), std::string::npos) << r.log;
    EXPECT_FALSE(fs::exists(marker));
    script(start);
    r = run_as(owner);
    EXPECT_EQ(r.code, 0) << r.out << r.log;
    EXPECT_EQ(r.log.find("SLEDI GENERISANJE NOVE BAZE"), std::string::npos) << r.log;
    EXPECT_NE(r.log.find("dialog [LOC | KUPON SISTEM"), std::string::npos) << r.log;
}

// The office after it follows the programs' own remedy for a keyboard named in the shared
// OSNOVKA.INI: root's own file takes the place of the operators' (the office's tool, --settings:
// every other line kept, the keyboard left out) and root writes its keyboard in it (sudoedit;
// nothing an operator chose as a program to run is taken over). Root's keyboard
// runs for an operator, and two starts with a text list show no failed-store box; the same after
// the layout runs again, and after root writes the file anew with mode 0644 and the layout runs
// again. A member's complete copy beside root's file then changes nothing her colleague's
// programs do: the text list still goes where root's file says.
TEST_F(OfficeLayoutStart, RootsOwnSettingsLeaveAQuietOffice)
{
    const std::string layout = demo_office();
    ASSERT_FALSE(HasFailure());
    // Root's keyboard, in a folder of root's alone: it notes who started it, and stays up.
    const fs::path bin = root_ / "rootbin";
    const fs::path ran = root_ / "keyboard.out";
    fs::create_directory(bin);
    ASSERT_EQ(::chmod(bin.c_str(), 0755), 0);
    std::ofstream(bin / "kbd") << "#!/bin/sh\necho \"$(id -un) root's keyboard\" >> '" << ran.string() << "'\nexec sleep 60\n";
    ASSERT_EQ(::chmod((bin / "kbd").c_str(), 0755), 0);
    std::ofstream(ran) << "";
    ASSERT_EQ(::chmod(ran.c_str(), 0666), 0);
    const fs::path ini = program_ / "OSNOVKA.INI";
    const Operator& ana = operators_[0];
    const Operator& boris = operators_[1];
    const auto as_operator = [&](const Operator& op, const std::string& command) {
        return std::system(("setpriv --reuid " + op.name + " --regid " + std::to_string(::getpwnam(op.name.c_str())->pw_gid)
                            + " --init-groups -- sh -c \"umask 002 && " + command + "\"")
                               .c_str());
    };
    // The shared settings as an operator wrote them, naming a keyboard: root follows the box's
    // line word for word, then writes its own keyboard into the file (as sudoedit copies it back).
    ASSERT_EQ(as_operator(ana, "printf '[SISTEM]\\r\\ntastatura=/usr/bin/make\\r\\n' > '" + ini.string() + "'"), 0);
    script("dialog LOC | KUPON*\npress Aktiviraj virtuelnu tastaturu\ndialog LOC | KUPON*\npress KRAJ\n");
    const RunOutput told = run_as(boris.name);
    const std::string line = "sudo '" + (program_ / "office-layout").string() + "' --settings '" + ini.string() + "'";
    ASSERT_NE(told.log.find(line), std::string::npos) << told.log;
    ASSERT_EQ(std::system((line.substr(5) + " >/dev/null").c_str()), 0);
    EXPECT_EQ(e2e::read_text(ini), "[SISTEM]\r\n") << "the keyboard the operator chose is left out";
    const std::string roots = "[SISTEM]\r\ntastatura=" + (bin / "kbd").string() + "\r\n";
    std::ofstream(ini, std::ios::binary | std::ios::trunc) << roots;
    struct stat st {};

    const std::string text_list = "dialog LOC | KUPON*\n"
                                  "press Aktiviraj virtuelnu tastaturu\n"
                                  "dialog LOC | KUPON*\n"
                                  "press 1. Lista Radnih Mašina\n"
                                  "dialog LISTA RADNIH MAŠINA SA KOJIMA PROGRAM RADI\n"
                                  "key 65651\n"
                                  "press EXIT\n"
                                  "dialog LOC | KUPON*\n"
                                  "press KRAJ\n";
    for (const char* round : {"after the remedy", "laid out again", "written anew 0644, laid out again"}) {
        const std::string when = round;
        SCOPED_TRACE(when);
        if (when == "laid out again") {
            ASSERT_EQ(std::system((layout + " >/dev/null").c_str()), 0);
        }
        if (when == "written anew 0644, laid out again") {
            fs::remove(ini);
            std::ofstream(ini, std::ios::binary) << roots;
            ASSERT_EQ(::chmod(ini.c_str(), 0644), 0);
            ASSERT_EQ(std::system((layout + " >/dev/null").c_str()), 0);
        }
        for (int start = 0; start < 2; ++start) {
            std::ofstream(ran, std::ios::trunc) << "";
            script(text_list);
            const RunOutput r = run_as(boris.name);
            EXPECT_EQ(r.code, 0) << r.out << r.log;
            EXPECT_EQ(error_boxes(r.log), "") << r.log;
            EXPECT_NE(r.log.find("closed [LISTA RADNIH MAŠINA SA KOJIMA PROGRAM RADI]"), std::string::npos) << r.log;
            EXPECT_EQ(e2e::read_text(ran), boris.name + " root's keyboard\n");
        }
        ASSERT_EQ(::stat(ini.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, 0u);
        EXPECT_EQ(st.st_mode & 07777, 0644u);
        EXPECT_EQ(e2e::read_text(ini), roots) << "root's own settings stay as root wrote them";
    }
    // database_change: the data root root's file gives, kept as it is, asks for the restart
    // without a box; another one chosen is refused with a box saying only root changes it.
    script("dialog DATABASE NA SERVERU\npress OK\n");
    RunOutput chosen = run_as(boris.name, "database_change");
    EXPECT_EQ(chosen.code, 0) << chosen.out << chosen.log;
    EXPECT_EQ(error_boxes(chosen.log), "box error [OBAVEZAN RESTART PROGRAMA] (VB) OBAVEZNO RESTARTUJ PROGRAM | KOJI "
                                       "KORISTI BAZU PODATAKA\n")
        << chosen.log;
    script("dialog DATABASE NA SERVERU\npress Baza podataka KORENDIR3\npress OK\n");
    chosen = run_as(boris.name, "database_change");
    EXPECT_EQ(chosen.code, 1) << chosen.out << chosen.log;
    EXPECT_NE(error_boxes(chosen.log).find(ini.string() + ": ova podešavanja menja samo root"), std::string::npos)
        << chosen.log;
    EXPECT_NE(error_boxes(chosen.log).find("sudoedit '" + ini.string() + "'"), std::string::npos) << chosen.log;
    EXPECT_EQ(e2e::read_text(ini), roots);

    // Root's file says the text list goes to the text viewer; ana's complete copy beside it says
    // the report engine, and names another keyboard. Boris's start reads root's file, and is
    // told once of her copy.
    std::ofstream(ini, std::ios::binary | std::ios::trunc) << roots << "[FASTREPORT]\r\nstampa_txt_fajla=TXT\r\n";
    const std::string hers = "[SISTEM]\r\ntastatura=/usr/bin/make\r\n[FASTREPORT]\r\nstampa_txt_fajla=FR3\r\n";
    const fs::path copy = program_ / ".OSNOVKA.INI.kopija";
    std::ofstream(root_ / "copy", std::ios::binary) << testing_support::whole_copy(hers);
    ASSERT_EQ(::chmod((root_ / "copy").c_str(), 0644), 0);
    ASSERT_EQ(as_operator(ana, "cp '" + (root_ / "copy").string() + "' '" + copy.string() + "'"), 0);
    std::ofstream(ran, std::ios::trunc) << "";
    script(text_list);
    const RunOutput r = run_as(boris.name);
    EXPECT_EQ(r.code, 0) << r.out << r.log;
    EXPECT_NE(r.log.find("box read-only-text"), std::string::npos) << "the text list in root's viewer: " << r.log;
    EXPECT_EQ(r.out.find("KORENDIR9"), std::string::npos) << r.out;
    EXPECT_EQ(e2e::read_text(ran), boris.name + " root's keyboard\n");
    const std::string boxes = error_boxes(r.log);
    EXPECT_NE(boxes.find("Kopija podešavanja pored fajla se ne koristi"), std::string::npos) << boxes;
    EXPECT_NE(boxes.find("kopiju je napravio korisnik " + ana.name), std::string::npos) << boxes;
    EXPECT_EQ(boxes.find('\n'), boxes.size() - 1) << "one box:\n" << boxes;
    EXPECT_TRUE(fs::exists(copy));
}

} // namespace
