// The data folder's lock file KUPON.LCK: the work lock and the list registrations are locks on
// bytes of their own of this one file. Where the file cannot be opened for reading and writing
// the work is not done unlocked and the users of the list cannot be asked, so others count as
// present; in an office folder it is made for the office's members to lock.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/folder_lock_file.h"
#include "app/folder_work_lock.h"
#include "app/list_users.h"
#include "runtime/error.h"
#include "support/app_fixture.h"
#include "support/folder_holder.h"
#include "support/log_watch.h"
#include "support/other_program.h"

namespace {

namespace fs = std::filesystem;
using test_support::LogWatch;

using app_test::OtherProgram;

std::string first_line(const fs::path& file)
{
    std::ifstream in(file);
    std::string text;
    std::getline(in, text);
    return text;
}

class FolderLockFile : public app_test::DataFolderTest {
protected:
    void TearDown() override
    {
        app::drop_list_user();
        DataFolderTest::TearDown();
    }
};

// A registration held by another program stands in no work's way and is seen as another
// user; this program's own registration is no other user; a child forked after this program
// registered keeps nothing of it once the program drops it.
TEST_F(FolderLockFile, TheWorkLockAndTheRegistrationsHoldBytesOfTheirOwnOfOneFile)
{
    {
        OtherProgram other([] { return app::register_list_user("THEIRS") ? "registered" : rt::last_error(); });
        ASSERT_EQ(other.said(), "registered");
        EXPECT_TRUE(app::other_list_users());
        {
            const app::FolderWorkLock lock;
            EXPECT_TRUE(app_test::held_for_others(data_));
        }
        EXPECT_TRUE(script().boxes().empty()) << "a registration was waited for as work";
        ASSERT_TRUE(app::register_list_user("OWN")) << rt::last_error();
        EXPECT_TRUE(app::other_list_users());
    }
    EXPECT_FALSE(app::other_list_users()) << "its own registration counted as another's";
    EXPECT_EQ(app::own_list(), "OWN");

    OtherProgram child([] { return std::string("forked"); });
    app::drop_list_user();
    EXPECT_FALSE(app::other_list_users()) << "the child kept the dropped registration";
    child.end();

    struct stat st {};
    ASSERT_EQ(::lstat("KUPON.LCK", &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
}

// A registration whose lock file was removed (a clean-up of lock files, a restore) counts nobody
// from then on: asked next, the program counts others present (who registered on the old file
// cannot be asked) and takes its registration again on the file at the name, where another
// program's start sees it.
TEST_F(FolderLockFile, ARegistrationWhoseLockFileWasRemovedIsTakenAgain)
{
    ASSERT_TRUE(app::register_list_user("OWN")) << rt::last_error();
    ASSERT_TRUE(fs::remove("KUPON.LCK"));
    EXPECT_TRUE(app::other_list_users()) << "counted nobody beside a removed lock file";
    ASSERT_TRUE(fs::exists("KUPON.LCK"));
    // Asked as another program asks, on an open of its own (a child shares this one's opens).
    OtherProgram other([] {
        const int fd = ::open("KUPON.LCK", O_RDWR | O_CLOEXEC);
        struct flock fl {};
        fl.l_type = F_WRLCK;
        fl.l_whence = SEEK_SET;
        fl.l_start = 1;
        fl.l_len = 1;
        return fd >= 0 && ::fcntl(fd, F_OFD_GETLK, &fl) == 0 && fl.l_type != F_UNLCK ? "others" : "none";
    });
    EXPECT_EQ(other.said(), "others") << "the registration was not taken again";
    other.end();
    EXPECT_FALSE(app::other_list_users());
    EXPECT_EQ(app::own_list(), "OWN");
}

// Why the locks of a mount stay on the one computer that takes them, as the mount table gives
// its kind and options; the other mounts are no such.
TEST_F(FolderLockFile, AMountWhoseLocksStayOnOneComputerIsTold)
{
    const struct {
        const char* fstype;
        const char* options;
        const char* said;   // "" for none
    } cases[] = {
        {"nfs", "rw,vers=3,rsize=1048576,nolock,proto=tcp,local_lock=all", "nolock"},
        {"nfs4", "rw,vers=4.2,local_lock=posix,addr=10.0.0.1", "local_lock=posix"},
        {"nfs", "rw,vers=3,local_lock=flock", "local_lock=flock"},
        {"nfs4", "rw,vers=4.2,local_lock=none,addr=10.0.0.1", ""},
        {"nfs", "rw,vers=3,proto=tcp", ""},
        {"cifs", "rw,vers=3.1.1,nobrl,uid=0", "nobrl"},
        {"smb3", "rw,nobrl", "nobrl"},
        {"cifs", "rw,vers=3.1.1,uid=0", ""},
        {"ext4", "rw,nolock", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.fstype) + " " + c.options);
        const std::string why = app::locks_stay_local(c.fstype, c.options);
        if (*c.said == '\0') {
            EXPECT_EQ(why, "");
            continue;
        }
        EXPECT_NE(why.find(c.said), std::string::npos) << why;
        EXPECT_NE(why.find("zaključavanje ostaje na ovom računaru"), std::string::npos) << why;
    }
}

// What stands at the lock file's name and is no regular file of the folder is never opened
// through: the work is refused with the box, nothing is registered, others count as present,
// and what a link leads to is left as it was.
TEST_F(FolderLockFile, WhatCannotBeOpenedAsTheLockFileStopsTheWorkAndCountsOthersPresent)
{
    const fs::path elsewhere = root_ / "elsewhere";
    std::ofstream(elsewhere) << "x";
    fs::permissions(elsewhere, fs::perms::owner_read | fs::perms::owner_write);
    const struct {
        const char* name;
        std::function<void()> plant;
        const char* kind;      // as the box names it
        const char* removal;   // the command that removes it
    } cases[] = {
        {"a link to a file elsewhere", [&] { fs::create_symlink(elsewhere, "KUPON.LCK"); }, "veza (link) ka ", "rm -- "},
        {"a link to nothing", [&] { fs::create_symlink(root_ / "nothing", "KUPON.LCK"); }, "veza (link) ka ", "rm -- "},
        {"a folder", [] { fs::create_directory("KUPON.LCK"); }, "stoji folder", "mv -T --no-clobber -- "},
        {"a pipe", [] { ASSERT_EQ(::mkfifo("KUPON.LCK", 0666), 0); }, "FIFO (imenovana cev)", "rm -- "},
        {"a second name of a file elsewhere", [&] { fs::create_hard_link(elsewhere, "KUPON.LCK"); },
         "datoteka sa 2 imena (hard link)", "rm -- "},
    };
    const passwd* me = ::getpwuid(::geteuid());
    ASSERT_NE(me, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all("KUPON.LCK");
        script_.reset();
        script_ = std::make_unique<gui::Script>();
        c.plant();
        EXPECT_TRUE(app_test::quits([] { const app::FolderWorkLock lock; }));
        ASSERT_EQ(script().boxes().size(), 1u);
        const gui::BoxRecord& box = script().boxes()[0];
        EXPECT_EQ(box.title, "ZAKLJUČAVANJE NIJE MOGUĆE");
        EXPECT_NE(box.text().find("FOLDER PODATAKA SE NE MOŽE ZAKLJUČATI:\n" + data_.string() + "\n"),
                  std::string::npos)
            << box.text();
        EXPECT_NE(box.text().find("KUPON.LCK"), std::string::npos) << box.text();
        // What stands there, its owner and the command that removes it, before the remark on shares.
        const std::size_t kind = box.text().find(c.kind);
        EXPECT_NE(kind, std::string::npos) << box.text();
        EXPECT_NE(box.text().find(std::string("vlasnik ") + me->pw_name), std::string::npos) << box.text();
        const std::size_t removal = box.text().find(c.removal + ("'" + (data_ / "KUPON.LCK").string() + "'"));
        EXPECT_NE(removal, std::string::npos) << box.text();
        EXPECT_LT(removal, box.text().find("Deljeni folder")) << box.text();
        EXPECT_TRUE(app::other_list_users());
        EXPECT_FALSE(app::register_list_user("OWN"));
        EXPECT_NE(rt::last_error().find("KUPON.LCK"), std::string::npos) << rt::last_error();
        EXPECT_EQ(app::own_list(), "");
        EXPECT_FALSE(app::folder_work_going_on());
        EXPECT_FALSE(fs::exists(root_ / "nothing"));
    }
    fs::remove_all("KUPON.LCK");
    std::ifstream kept(elsewhere);
    std::string text;
    std::getline(kept, text);
    EXPECT_EQ(text, "x");
    EXPECT_EQ(fs::status(elsewhere).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

// A folder at the lock file's name, set aside by the box's line again and again: each line names
// a name free when the box was shown (KUPON.LCK.SKLONJEN, then .2, .3 past a link put there), so
// no folder goes into one set aside before and nothing goes where a link leads; a link put at the
// named name after the box leaves the folder where it was and the link's folder as it was.
TEST_F(FolderLockFile, EveryLineThatSetsAFolderAsideNamesAFreePlace)
{
    const fs::path elsewhere = root_ / "elsewhere";
    fs::create_directories(elsewhere);
    const fs::path lock = data_ / "KUPON.LCK";
    const std::string aside = lock.string() + ".SKLONJEN";
    // The line the box gives for a folder at the lock file's name.
    const auto line = [&] {
        script_.reset();
        script_ = std::make_unique<gui::Script>();
        EXPECT_TRUE(app_test::quits([] { const app::FolderWorkLock lock; }));
        EXPECT_EQ(script().boxes().size(), 1u);
        const std::string text = script().boxes().empty() ? "" : script().boxes()[0].text();
        const std::size_t at = text.find("mv -T --no-clobber -- '" + lock.string() + "' '");
        EXPECT_NE(at, std::string::npos) << text;
        return at == std::string::npos ? std::string() : text.substr(at, text.find('\n', at) - at);
    };
    const struct {
        const char* name;
        std::function<void()> before;   // what stands beside the lock file's name before the box
        std::string to;                 // where the line sets the folder
    } cases[] = {
        {"the first time", [] {}, aside},
        {"a second time", [] {}, aside + ".2"},
        {"a link at the next name", [&] { fs::create_directory_symlink(elsewhere, aside + ".3"); }, aside + ".4"},
    };
    int count = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::create_directory(lock);
        std::ofstream(lock / "x") << ++count;
        c.before();
        const std::string given = line();
        EXPECT_EQ(given, "mv -T --no-clobber -- '" + lock.string() + "' '" + c.to + "'");
        ASSERT_EQ(std::system((given + " 2>/dev/null").c_str()), 0);
        EXPECT_FALSE(fs::exists(fs::symlink_status(lock)));
        EXPECT_EQ(first_line(c.to + "/x"), std::to_string(count));
    }
    EXPECT_TRUE(fs::is_empty(elsewhere));
    EXPECT_EQ(first_line(aside + "/x"), "1") << "a folder went into the first one set aside";
    EXPECT_FALSE(fs::exists(aside + "/KUPON.LCK.SKLONJEN.2"));
    // A link put at the named name between the box and the line: the folder stays at its name,
    // nothing goes where the link leads, and the next box names the next free name.
    fs::create_directory(lock);
    const std::string given = line();
    fs::create_directory_symlink(elsewhere, aside + ".5");
    (void)std::system((given + " 2>/dev/null").c_str());
    EXPECT_TRUE(fs::is_directory(fs::symlink_status(lock)));
    EXPECT_TRUE(fs::is_empty(elsewhere));
    EXPECT_TRUE(fs::is_symlink(aside + ".5"));
    EXPECT_EQ(line(), "mv -T --no-clobber -- '" + lock.string() + "' '" + aside + ".6'");
}

// In an office folder the first member's start makes the lock file the office's, for the
// group to read and write, whatever that member's umask; the next member and root lock on it.
TEST_F(FolderLockFile, InAnOfficeFolderTheLockFileIsTheGroupsToLockOn)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root makes an office folder and acts as its members";
    constexpr gid_t kOffice = 60000;
    ASSERT_EQ(::chown(data_.c_str(), 0, kOffice), 0);
    fs::permissions(data_, fs::perms::owner_all | fs::perms::group_all);
    fs::permissions(root_, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    const auto work_and_register = [] {
        const app::FolderWorkLock lock;
        return app::register_list_user("LISTA") ? std::string("registered") : rt::last_error();
    };
    OtherProgram first(work_and_register, 60001, {60001, kOffice});
    ASSERT_EQ(first.said(), "registered");
    struct stat st {};
    ASSERT_EQ(::lstat("KUPON.LCK", &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0660u);
    EXPECT_EQ(st.st_gid, kOffice);
    OtherProgram second(work_and_register, 60002, {60002, kOffice});
    EXPECT_EQ(second.said(), "registered");
    EXPECT_TRUE(app::other_list_users());
    { const app::FolderWorkLock lock; }
    EXPECT_TRUE(script().boxes().empty());
}

// In an office folder, what stands at the lock file's name and the office's members cannot all
// lock on is refused for each who meets it, its owner too: a member's own lock file the group may
// not read and write (her program alone on it would take another terminal's list for nobody's),
// a member's folder. The box names the file, its owner and the command that removes it: her
// own rm where she may remove it (a folder, which may hold anyone's files, she only sets aside
// under a new name: mv); where the folder's rights leave it to root (a sticky office folder
// keeps a member's name from the others), and to root itself, the office's tool (which sets a
// folder aside too), never root's rm of a path below folders the members may rename.
TEST_F(FolderLockFile, InAnOfficeFolderWhatTheGroupCannotLockOnIsRefusedToEachWithTheirCommand)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root makes an office folder and acts as its members";
    constexpr gid_t kOffice = 60000;
    constexpr uid_t kOwner = 60001, kOther = 60002;
    ASSERT_EQ(::chown(data_.c_str(), 0, kOffice), 0);
    fs::permissions(root_, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    // The office's program folder, where its tool stands: the data folder is the office's.
    ASSERT_EQ(::chown(program_.c_str(), 0, kOffice), 0);
    ASSERT_EQ(::chmod(program_.c_str(), 03775), 0);
    const std::string path = "'" + (data_ / "KUPON.LCK").string() + "'";
    const fs::path tool = program_ / "office-layout";
    std::ofstream(tool) << "#!/bin/sh\n";
    fs::permissions(tool, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec
                              | fs::perms::others_read | fs::perms::others_exec);
    const std::string tool_line = "sudo '" + tool.string() + "' --remove " + path;
    const auto as_member = [](uid_t uid, const std::function<std::string()>& body) {
        OtherProgram member(body, uid, {static_cast<gid_t>(uid), kOffice});
        return member.said();
    };
    const auto opened = [] {
        std::string why;
        const int fd = app::open_folder_lock(".", why);
        if (fd >= 0)
            ::close(fd);
        return fd >= 0 ? std::string("opened") : why;
    };
    const auto her_file = [](mode_t mode) {
        return [mode] {
            const int fd = ::open("KUPON.LCK", O_CREAT | O_RDWR, 0600);
            (void)!::fchmod(fd, mode);
            ::close(fd);
        };
    };
    const struct {
        const char* name;
        mode_t office_mode;
        std::function<void()> plant;   // as the owner
        const char* kind;
        const char* removal;   // the owner's own command (the other member's too unless left to root)
        bool left_to_root;     // for the other member
    } cases[] = {
        {"her own lock file only she may read and write", 0770, her_file(0600),
         "koju grupa 60000 ne može da čita i piše (grupa 60001, prava 0600)", "rm -- ", false},
        {"the same in a sticky office folder", 01770, her_file(0600), "koju grupa 60000 ne može da čita i piše",
         "rm -- ", true},
        {"her lock file of her own group", 0770, her_file(0660),
         "koju grupa 60000 ne može da čita i piše (grupa 60001, prava 0660)", "rm -- ", false},
        {"her folder with a file of hers in it", 0770,
         [] {
             ::mkdir("KUPON.LCK", 0755);
             ::close(::open("KUPON.LCK/x", O_CREAT | O_RDWR, 0644));
         },
         "stoji folder", "mv -T --no-clobber -- ", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all("KUPON.LCK");
        ASSERT_EQ(::chmod(data_.c_str(), c.office_mode), 0);
        ASSERT_EQ(as_member(kOwner, [&] {
                      c.plant();
                      return std::string("planted");
                  }),
                  "planted");
        const struct {
            const char* who;
            uid_t uid;
            bool tool;
        } readers[] = {{"the owner", kOwner, false}, {"another member", kOther, c.left_to_root}, {"root", 0, true}};
        for (const auto& r : readers) {
            SCOPED_TRACE(r.who);
            const std::string why = r.uid == 0 ? opened() : as_member(r.uid, opened);
            EXPECT_NE(why.find(c.kind), std::string::npos) << why;
            EXPECT_NE(why.find("vlasnik 60001"), std::string::npos) << why;
            const std::string command = r.tool ? tool_line : c.removal + path;
            const std::size_t at = why.find(command);
            EXPECT_TRUE(at != std::string::npos && (at == 0 || why[at - 1] == ';')) << command << "\n" << why;
            if (r.tool) {
                EXPECT_EQ(why.find("rm -"), std::string::npos) << why;
            }
        }
        EXPECT_EQ(as_member(kOwner, [] { return app::register_list_user("LISTA") ? "registered" : rt::last_error(); })
                      .find("registered"),
                  std::string::npos);
        EXPECT_TRUE(app::other_list_users());
    }
    fs::remove_all("KUPON.LCK");
    EXPECT_EQ(as_member(kOwner, opened), "opened");
    struct stat st {};
    ASSERT_EQ(::lstat("KUPON.LCK", &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0660u);
    EXPECT_TRUE(script().boxes().empty());
}

// Work on a folder without locks, nested in work that holds this folder's lock: the work ends,
// and the lock held is let go before the box, so no other program waits for its answer.
TEST_F(FolderLockFile, TheBoxOfNestedWorkIsShownWithNoLockHeld)
{
    fs::create_directories("other/KUPON.LCK");
    bool held_at_box = true;
    LogWatch watch("box error", [&] { held_at_box = app_test::held_for_others(data_); });
    std::ostream log(&watch);
    script().set_log(&log);
    EXPECT_TRUE(app_test::quits([] {
        const app::FolderWorkLock outer;
        const app::FolderWorkLock inner("other");
    }));
    script().set_log(nullptr);
    EXPECT_NE(watch.all.find("ZAKLJUČAVANJE NIJE MOGUĆE"), std::string::npos) << watch.all;
    EXPECT_FALSE(held_at_box);
}

// A program stopped at a chosen call of placing the lock file: a child process runs the open
// that makes it, its placing hook reports the call it stopped at and waits there, and the test
// kills it there as a power cut would. What it reported ("stopped at link"), or how its open
// ended when it never came to that call.
std::string killed_at_call(std::size_t index, bool unnamed)
{
    int report[2];
    if (::pipe(report) != 0)
        return "no pipe";
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(report[0]);
        std::size_t n = 0;
        app::lock_file_placing_hook() = [&](const char* call) {
            if (n++ == index) {
                const std::string said = std::string("stopped at ") + call + "\n";
                (void)!::write(report[1], said.data(), said.size());
                for (;;)
                    ::pause();
            }
            return !unnamed && std::string(call) == "unnamed" ? EOPNOTSUPP : 0;
        };
        std::string why;
        const int fd = app::open_folder_lock(".", why);
        const std::string said = (fd >= 0 ? std::string("placed") : why) + "\n";
        (void)!::write(report[1], said.data(), said.size());
        ::_exit(0);
    }
    ::close(report[1]);
    std::string said;
    char c;
    while (::read(report[0], &c, 1) == 1 && c != '\n')
        said += c;
    ::close(report[0]);
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    return said;
}

// The names of the data folder that are second names of the lock file.
std::vector<std::string> second_names_of_lock_file()
{
    std::vector<std::string> names;
    struct stat lock {};
    if (::lstat("KUPON.LCK", &lock) != 0)
        return names;
    for (const fs::directory_entry& e : fs::directory_iterator(".")) {
        struct stat st {};
        if (e.path().filename() != "KUPON.LCK" && ::lstat(e.path().c_str(), &st) == 0 && st.st_ino == lock.st_ino
            && st.st_dev == lock.st_dev)
            names.push_back(e.path().filename().string());
    }
    return names;
}

// A program stopped at any call of placing the lock file, unnamed and linked in whole or (where
// the file system makes no unnamed files) under a temporary name linked to the lock file's
// name and then removed, beside an empty working list and one with tickets: the next start
// takes the work lock and registers without a box, on a lock file of one name that says
// whether it was made beside tickets (with tickets in the working list after, it counts as made
// anew only then).
TEST_F(FolderLockFile, AProgramStoppedAtAnyCallOfPlacingTheLockFileLeavesAFolderTheNextStartOpens)
{
    const struct {
        const char* name;
        bool unnamed;
        bool tickets;
        std::vector<std::string> calls;
    } cases[] = {
        {"unnamed", true, false, {"unnamed", "rights", "mark", "link"}},
        {"unnamed, beside tickets", true, true, {"unnamed", "rights", "mark", "link"}},
        {"temporary name", false, false, {"unnamed", "temporary", "rights", "mark", "link", "unlink"}},
        {"temporary name, beside tickets", false, true, {"unnamed", "temporary", "rights", "mark", "link", "unlink"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto working_list = [](bool tickets) {
            rt::FERASE("KUPON1.DBF");
            app_test::make_table("KUPON1.DBF", {{"UUID_", 'C', 36, 0}},
                                 tickets ? std::vector<std::vector<rt::Value>>{{std::string("K1")}}
                                         : std::vector<std::vector<rt::Value>>{});
        };
        working_list(c.tickets);
        // The calls of one placing, in order.
        fs::remove("KUPON.LCK");
        std::vector<std::string> calls;
        app::lock_file_placing_hook() = [&](const char* call) {
            calls.emplace_back(call);
            return !c.unnamed && calls.back() == "unnamed" ? EOPNOTSUPP : 0;
        };
        std::string why;
        const int placed = app::open_folder_lock(".", why);
        app::lock_file_placing_hook() = nullptr;
        ASSERT_GE(placed, 0) << why;
        ::close(placed);
        EXPECT_EQ(calls, c.calls);
        for (std::size_t i = 0; i < calls.size(); ++i) {
            SCOPED_TRACE(calls[i]);
            fs::remove("KUPON.LCK");
            ASSERT_EQ(killed_at_call(i, c.unnamed), "stopped at " + calls[i]);
            script_ = std::make_unique<gui::Script>();
            EXPECT_FALSE(app_test::quits([] { const app::FolderWorkLock lock; }));
            EXPECT_TRUE(app::register_list_user("OWN")) << rt::last_error();
            EXPECT_EQ(box_texts(), std::vector<std::string>{});
            struct stat st {};
            ASSERT_EQ(::lstat("KUPON.LCK", &st), 0);
            EXPECT_TRUE(S_ISREG(st.st_mode));
            EXPECT_EQ(st.st_nlink, 1u);
            EXPECT_EQ(second_names_of_lock_file(), std::vector<std::string>{});
            working_list(true);
            EXPECT_EQ(app::other_list_users(), c.tickets)
                << "the lock file does not say whether it was made beside tickets";
            working_list(c.tickets);
            app::drop_list_user();
        }
    }
}

// A temporary of the lock file's making left as its second name (by a program stopped before it
// removed it, an earlier version's too) is the program's own: the next start removes that name
// and locks on the lock file as it stands. Any other second name is told, with its remedy.
TEST_F(FolderLockFile, ATemporaryLeftAsASecondNameOfTheLockFileIsRemovedAndAnyOtherIsTold)
{
    { const app::FolderWorkLock lock; }
    struct stat made {};
    ASSERT_EQ(::lstat("KUPON.LCK", &made), 0);
    fs::create_hard_link("KUPON.LCK", ".KUPON.LCK.4242.123456789.tmp");
    EXPECT_FALSE(app_test::quits([] { const app::FolderWorkLock lock; }));
    EXPECT_TRUE(script().boxes().empty());
    EXPECT_FALSE(fs::exists(".KUPON.LCK.4242.123456789.tmp"));
    struct stat now {};
    ASSERT_EQ(::lstat("KUPON.LCK", &now), 0);
    EXPECT_EQ(now.st_ino, made.st_ino);
    EXPECT_EQ(now.st_nlink, 1u);

    fs::create_hard_link("KUPON.LCK", "KUPON.LCK.kopija");
    EXPECT_TRUE(app_test::quits([] { const app::FolderWorkLock lock; }));
    ASSERT_EQ(script().boxes().size(), 1u);
    EXPECT_NE(script().boxes()[0].text().find("datoteka sa 2 imena (hard link)"), std::string::npos)
        << script().boxes()[0].text();
    EXPECT_TRUE(fs::exists("KUPON.LCK.kopija"));
}

} // namespace
