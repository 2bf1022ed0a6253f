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

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/osnovka/settings_text.h"
#include "program_run.h"
#include "runtime/process.h"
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

    // demo_office(), then each operator's first start (her user folder made there). The
    // layout's command.
    std::string started_office()
    {
        const std::string layout = demo_office();
        script("dialog LOC | KUPON*\npress KRAJ\n");
        for (const Operator& op : operators_)
            EXPECT_EQ(run_as(op.name).code, 0) << op.name;
        return layout;
    }

    // A shell command run as the operator, with the groups a login gives her; its status.
    static int as_operator(const Operator& op, const std::string& command)
    {
        return std::system(("setpriv --reuid " + op.name + " --regid " + std::to_string(::getpwnam(op.name.c_str())->pw_gid)
                            + " --init-groups -- sh -c " + rt::shell_quoted(command) + " >/dev/null 2>&1")
                               .c_str());
    }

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

// Every box of a run's log that tells of something wrong, one a line (the wait, progress and
// information boxes left out).
std::string told_boxes(const std::string& log)
{
    std::string boxes;
    std::size_t at = 0;
    while ((at = log.find("box ", at)) != std::string::npos) {
        const std::size_t end = std::min(log.find('\n', at), log.size());
        const std::string line = log.substr(at, end - at);
        if ((at == 0 || log[at - 1] == '\n') && line.rfind("box wait-", 0) != 0 && line.rfind("box progress-", 0) != 0
            && line.rfind("box busy-", 0) != 0 && line.rfind("box info ", 0) != 0)
            boxes += line + "\n";
        at = end;
    }
    return boxes;
}

// The command lines the boxes of a run's log give, each whole as a box line (for root
// "sudo ...", for the one who reads it her own command).
std::vector<std::string> box_commands(const std::string& log)
{
    std::vector<std::string> commands;
    const std::string boxes = told_boxes(log);
    std::size_t at = 0;
    while (at < boxes.size()) {
        std::size_t end = std::min(boxes.find(" | ", at), boxes.find('\n', at));
        if (end == std::string::npos)
            end = boxes.size();
        const std::string part = boxes.substr(at, end - at);
        for (const char* word : {"sudo ", "chmod ", "chgrp ", "chown ", "mv ", "rm "})
            if (part.rfind(word, 0) == 0)
                commands.push_back(part);
        at = end + (boxes.compare(end, 3, " | ") == 0 ? 3 : 1);
    }
    return commands;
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
    started_office();
    ASSERT_FALSE(HasFailure());
    const std::string start = "dialog LOC | KUPON*\npress KRAJ\n";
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

// At the machines list's table a member's program meets a file closed to her: an operator's
// own table her program left closed to the group (her umask), a file of root's that only root
// may read (left by sudo in a folder of hers, moved there by her, the table moved aside), or
// another operator's private file (renamed there by her). Each line its box gives is typed word
// for word (root's as root, hers as her; a line --open prints after what it shows, too): the
// real table is opened to the group and the box is gone; of root's file and the other
// operator's the member reads nothing.
TEST_F(OfficeLayoutStart, AClosedTablesBoxOpensOnlyATableToTheGroup)
{
    started_office();
    ASSERT_FALSE(HasFailure());
    const fs::path data = program_ / "FIRME" / "FIRMA-01" / "2001";
    const fs::path table = data / "MASHINE.DBF";
    const fs::path aside = data / "MASHINE.OLD";
    const Operator& ana = operators_[0];
    const Operator& boris = operators_[1];
    const std::string machines = "dialog LOC | KUPON*\n"
                                 "press 1. Lista Radnih Mašina\n"
                                 "dialog LISTA RADNIH MAŠINA SA KOJIMA PROGRAM RADI\n"
                                 "press EXIT\n"
                                 "dialog LOC | KUPON*\n"
                                 "press KRAJ\n";
    const fs::path home = root_ / "home-ana";
    const struct {
        const char* name;
        std::function<void()> plant;
        const Operator& viewer;   // who opens the machines list
        bool table;               // a real table: opened to the group by the lines
    } cases[] = {
        {"an operator's own table her program left closed to the group",
         [&] {
             ASSERT_EQ(::chown(table.c_str(), ana.uid, static_cast<gid_t>(-1)), 0);
             ASSERT_EQ(::chmod(table.c_str(), 0600), 0);
         },
         boris, true},
        {"a file of root's only root may read, moved there by a member",
         [&] {
             fs::create_directories(home);
             ASSERT_EQ(::chown(home.c_str(), ana.uid, 0), 0);
             ASSERT_EQ(::chmod(home.c_str(), 0700), 0);
             std::ofstream(home / "secret") << "root's secret\n";
             ASSERT_EQ(::chmod((home / "secret").c_str(), 0600), 0);
             ASSERT_EQ(as_operator(ana, "mv '" + table.string() + "' '" + aside.string() + "' && mv '"
                                            + (home / "secret").string() + "' '" + table.string() + "'"),
                       0);
         },
         ana, false},
        {"another operator's private file, renamed there by a member",
         [&] {
             ASSERT_EQ(as_operator(boris, "umask 077 && echo \"boris's secret\" > '" + (data / "BORIS.TXT").string() + "'"), 0);
             ASSERT_EQ(as_operator(ana, "mv '" + table.string() + "' '" + aside.string() + "' && mv '"
                                            + (data / "BORIS.TXT").string() + "' '" + table.string() + "'"),
                       0);
         },
         ana, false},
        {"a table of root's its own group may read (root:root 0640), moved there by a member",
         [&] {
             fs::create_directories(home);
             ASSERT_EQ(::chown(home.c_str(), ana.uid, 0), 0);
             ASSERT_EQ(::chmod(home.c_str(), 0700), 0);
             fs::copy_file(table, home / "roots.dbf", fs::copy_options::overwrite_existing);
             ASSERT_EQ(::chown((home / "roots.dbf").c_str(), 0, 0), 0);
             ASSERT_EQ(::chmod((home / "roots.dbf").c_str(), 0640), 0);
             ASSERT_EQ(as_operator(ana, "mv '" + table.string() + "' '" + aside.string() + "' && mv '"
                                            + (home / "roots.dbf").string() + "' '" + table.string() + "'"),
                       0);
         },
         ana, false},
        {"another operator's private table, renamed there by a member",
         [&] {
             ASSERT_EQ(as_operator(boris, "umask 077 && cp '" + table.string() + "' '" + (data / "BORIS.DBF").string() + "'"), 0);
             ASSERT_EQ(as_operator(ana, "mv '" + table.string() + "' '" + aside.string() + "' && mv '"
                                            + (data / "BORIS.DBF").string() + "' '" + table.string() + "'"),
                       0);
         },
         ana, false},
    };
    const std::string kept = e2e::read_text(table);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.plant();
        ASSERT_FALSE(HasFatalFailure());
        struct stat before {};
        ASSERT_EQ(::stat(table.c_str(), &before), 0);
        script(machines);
        const RunOutput told = run_as(c.viewer.name);
        const std::vector<std::string> lines = box_commands(told.log);
        EXPECT_NE(told_boxes(told.log).find(table.string()), std::string::npos) << told.log;
        if (c.table) {
            EXPECT_FALSE(lines.empty()) << told.log;
        }
        for (std::string line : lines) {
            SCOPED_TRACE(line);
            if (line.rfind("sudo ", 0) != 0) {
                (void)as_operator(c.viewer, line);
                continue;
            }
            // Root types it as it stands; a line --open prints after what it shows is typed too,
            // where what it shows is the office's (the real table; root reads whose the others are).
            const fs::path out = root_ / "line.out";
            const int rc = std::system((line.substr(5) + " >'" + out.string() + "' 2>&1").c_str());
            const std::string said = e2e::read_text(out);
            const std::size_t seen = said.find("' --seen ");
            if (seen != std::string::npos) {
                EXPECT_NE(said.find("A table of "), std::string::npos) << said;
                EXPECT_NE(said.find("  records: "), std::string::npos) << said;
            }
            if (c.table && rc != 0 && seen != std::string::npos) {
                const std::size_t from = said.rfind("\nsudo ", seen) + 1, to = said.find('\n', seen);
                (void)std::system((said.substr(from + 5, to - from - 5) + " >/dev/null 2>&1").c_str());
            }
        }
        struct stat after {};
        ASSERT_EQ(::stat(table.c_str(), &after), 0);
        if (c.table) {
            EXPECT_EQ(after.st_mode & 0777, 0660u);
            script(machines);
            const RunOutput again = run_as(c.viewer.name);
            EXPECT_EQ(again.code, 0) << again.out << again.log;
            EXPECT_EQ(told_boxes(again.log), "") << again.log;
            EXPECT_EQ(as_operator(c.viewer, "cat '" + table.string() + "'"), 0);
        } else {
            EXPECT_EQ(after.st_mode, before.st_mode) << "the lines changed its rights";
            EXPECT_EQ(after.st_gid, before.st_gid);
            EXPECT_NE(as_operator(ana, "cat '" + table.string() + "'"), 0) << "the member reads it";
            // The table back in its place for the next case.
            ASSERT_TRUE(fs::remove(table));
            fs::rename(aside, table);
        }
        EXPECT_EQ(e2e::read_text(table), kept);
    }
}

// A member moves a folder to the data folder's lock file's name (the lock file taken away): the
// whole data folder of another computer, or another operator's private folder. Each start
// (hers, the folder's owner's, root's) stops with a box naming it and the line that takes it
// away; each line, typed word for word by the one it is given to (root's as root), leaves every
// file of the folder in the data folder, and the next start is quiet.
TEST_F(OfficeLayoutStart, AFolderAtTheLockFilesNameIsSetAsideWhole)
{
    const std::string layout = started_office();
    ASSERT_FALSE(HasFailure());
    const fs::path firme = program_ / "FIRME";
    const fs::path data = firme / "FIRMA-01" / "2001";
    const fs::path lock = data / "KUPON.LCK";
    ASSERT_EQ(std::system(("cp -a '" + (firme / "FIRMA-01").string() + "' '" + (firme / "FIRMA-02").string() + "' && "
                           + layout + " >/dev/null")
                              .c_str()),
              0);
    const std::string start = "dialog LOC | KUPON*\npress KRAJ\n";
    const Operator& ana = operators_[0];
    const Operator& boris = operators_[1];
    ASSERT_EQ(as_operator(boris, "umask 077 && mkdir '" + (data / "BORIS").string() + "' && echo hers > '"
                                     + (data / "BORIS" / "BELESKA.TXT").string() + "'"),
              0);
    const struct {
        const char* name;
        fs::path folder;     // what the member moves to the lock file's name
        fs::path file;       // a file in it, found in the data folder after every line
    } cases[] = {
        {"the whole data folder of another computer", firme / "FIRMA-02" / "2001", fs::path("KUPON2.DBF")},
        {"another operator's private folder", data / "BORIS", fs::path("BELESKA.TXT")},
    };
    // Where the file of the folder is below the data folder now ("" when nowhere).
    const auto found = [&](const fs::path& name) {
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(data))
            if (entry.path().filename() == name && entry.path().parent_path() != data)
                return entry.path();
        return fs::path();
    };
    for (const auto& c : cases) {
        for (const std::string& viewer : {ana.name, boris.name, std::string("root")}) {
            SCOPED_TRACE(std::string(c.name) + ", the line given to " + viewer);
            ASSERT_EQ(as_operator(ana, "rm -f '" + lock.string() + "' && mv '" + c.folder.string() + "' '" + lock.string() + "'"),
                      0);
            script(start);
            const RunOutput told = run_as(viewer);
            const std::vector<std::string> lines = box_commands(told.log);
            EXPECT_NE(told_boxes(told.log).find(lock.string()), std::string::npos) << told.log;
            EXPECT_FALSE(lines.empty()) << told.log;
            for (const std::string& line : lines) {
                SCOPED_TRACE(line);
                EXPECT_EQ(line.find("rm "), std::string::npos);
                if (viewer == "root" || line.rfind("sudo ", 0) == 0)
                    (void)std::system((line.substr(line.rfind("sudo ", 0) == 0 ? 5 : 0) + " >/dev/null 2>&1").c_str());
                else
                    (void)as_operator(viewer == ana.name ? ana : boris, line);
            }
            const fs::path now = found(c.file);
            EXPECT_FALSE(now.empty()) << "the folder's file is gone";
            EXPECT_FALSE(fs::exists(fs::symlink_status(lock))) << "still at the lock file's name";
            // The next start (as an operator) is quiet.
            script(start);
            const RunOutput next = run_as(viewer == "root" ? boris.name : viewer);
            EXPECT_EQ(next.code, 0) << next.out << next.log;
            EXPECT_EQ(told_boxes(next.log), "") << next.log;
            // The folder back where it was, for the next line.
            if (!now.empty())
                fs::rename(now.parent_path(), c.folder);
        }
    }
}

// A member's own settings name a keyboard, and her colleague's box gives root the line that
// writes root's own settings from them. Before root types it she puts at the name a file of
// root's that only root may read (left by sudo in a folder of hers), or another operator's
// private settings (a password among them): root's line writes nothing from it, it stays as it
// was, and she reads none of it.
TEST_F(OfficeLayoutStart, RootsSettingsLineTakesNothingTheGroupCouldNotRead)
{
    demo_office();
    ASSERT_FALSE(HasFailure());
    const fs::path ini = program_ / "OSNOVKA.INI";
    const fs::path data = program_ / "FIRME" / "FIRMA-01" / "2001";
    const fs::path home = root_ / "home-ana";
    const Operator& ana = operators_[0];
    const Operator& boris = operators_[1];
    const std::string hers = "printf '[SISTEM]\\r\\ntastatura=/usr/bin/make\\r\\n' > '" + ini.string() + "'";
    const struct {
        const char* name;
        std::function<void()> plant;
    } cases[] = {
        {"a file of root's only root may read",
         [&] {
             fs::create_directories(home);
             ASSERT_EQ(::chown(home.c_str(), ana.uid, 0), 0);
             ASSERT_EQ(::chmod(home.c_str(), 0700), 0);
             std::ofstream(home / "secret") << "[mail]\r\npassword=SECRET-root\r\n";
             ASSERT_EQ(::chmod((home / "secret").c_str(), 0600), 0);
             ASSERT_EQ(as_operator(ana, "mv -f '" + (home / "secret").string() + "' '" + ini.string() + "'"), 0);
         }},
        {"another operator's private settings",
         [&] {
             ASSERT_EQ(as_operator(boris, "umask 077 && printf '[mail]\\r\\npassword=SECRET-boris\\r\\n' > '"
                                              + (data / "boris.ini").string() + "'"),
                       0);
             ASSERT_EQ(as_operator(ana, "mv -f '" + (data / "boris.ini").string() + "' '" + ini.string() + "'"), 0);
         }},
    };
    std::string line;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(ini);
        ASSERT_EQ(as_operator(ana, "umask 002 && " + hers), 0);
        if (line.empty()) {
            script("dialog LOC | KUPON*\npress Aktiviraj virtuelnu tastaturu\ndialog LOC | KUPON*\npress KRAJ\n");
            const RunOutput told = run_as(boris.name);
            line = "sudo '" + (program_ / "office-layout").string() + "' --settings '" + ini.string() + "'";
            ASSERT_NE(told.log.find(line), std::string::npos) << told.log;
        }
        c.plant();
        ASSERT_FALSE(HasFatalFailure());
        struct stat before {};
        ASSERT_EQ(::stat(ini.c_str(), &before), 0);
        const std::string bytes = e2e::read_text(ini);
        EXPECT_NE(std::system((line.substr(5) + " >/dev/null 2>&1").c_str()), 0);
        struct stat after {};
        ASSERT_EQ(::stat(ini.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(e2e::read_text(ini), bytes);
        EXPECT_NE(as_operator(ana, "grep -rqs SECRET- '" + program_.string() + "'"), 0) << "the member reads it";
    }
    // Her own settings at the name: the line ends her colleague's box.
    fs::remove(ini);
    ASSERT_EQ(as_operator(ana, "umask 002 && " + hers), 0);
    ASSERT_EQ(std::system((line.substr(5) + " >/dev/null").c_str()), 0);
    EXPECT_EQ(e2e::read_text(ini), "[SISTEM]\r\n");
    script("dialog LOC | KUPON*\npress KRAJ\n");
    const RunOutput next = run_as(boris.name);
    EXPECT_EQ(next.code, 0) << next.out << next.log;
    EXPECT_EQ(told_boxes(next.log), "") << next.log;
}

// A member moves a data folder of the office, holding another operator's private folder she
// could not remove, to the program folder's new database request's name (dbfcontrol). Each line
// the boxes give, typed word for word (root's as root), keeps every file of it, and the next
// start is quiet.
TEST_F(OfficeLayoutStart, AFolderAtTheRequestsNameIsSetAsideWhole)
{
    const std::string layout = started_office();
    ASSERT_FALSE(HasFailure());
    const fs::path firme = program_ / "FIRME";
    const fs::path marker = program_ / "dbfcontrol";
    ASSERT_EQ(std::system(("cp -a '" + (firme / "FIRMA-01").string() + "' '" + (firme / "FIRMA-02").string() + "' && "
                           + layout + " >/dev/null")
                              .c_str()),
              0);
    const fs::path moved = firme / "FIRMA-02" / "2001";
    const Operator& ana = operators_[0];
    const Operator& boris = operators_[1];
    ASSERT_EQ(as_operator(boris, "umask 077 && mkdir '" + (moved / "BORIS").string() + "' && echo hers > '"
                                     + (moved / "BORIS" / "BELESKA.TXT").string() + "'"),
              0);
    const auto listing = [](const fs::path& folder) {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
            names.push_back(entry.path().lexically_relative(folder).string() + " "
                            + std::to_string(entry.is_regular_file() ? entry.file_size() : 0));
        std::sort(names.begin(), names.end());
        return names;
    };
    const std::vector<std::string> files = listing(moved);
    ASSERT_FALSE(files.empty());
    EXPECT_NE(as_operator(ana, "rm -rf '" + (moved / "BORIS").string() + "'"), 0) << "she removes his folder";
    ASSERT_EQ(as_operator(ana, "mv '" + moved.string() + "' '" + marker.string() + "'"), 0);
    const std::string start = "dialog LOC | KUPON*\npress KRAJ\n";
    script(start);
    const RunOutput told = run_as(boris.name);
    const std::vector<std::string> lines = box_commands(told.log);
    EXPECT_NE(told_boxes(told.log).find(marker.string()), std::string::npos) << told.log;
    ASSERT_FALSE(lines.empty()) << told.log;
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        if (line.rfind("sudo ", 0) == 0)
            (void)std::system((line.substr(5) + " >/dev/null 2>&1").c_str());
        else
            (void)as_operator(boris, line);
    }
    EXPECT_FALSE(fs::exists(fs::symlink_status(marker))) << "still at the request's name";
    const fs::path aside = program_ / "dbfcontrol.set-aside";
    ASSERT_TRUE(fs::is_directory(aside));
    EXPECT_EQ(listing(aside), files);
    script(start);
    const RunOutput next = run_as(boris.name);
    EXPECT_EQ(next.code, 0) << next.out << next.log;
    EXPECT_EQ(told_boxes(next.log), "") << next.log;
}

} // namespace
