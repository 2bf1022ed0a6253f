// The registrations of the programs on a data folder's working list, when the lock file they are
// held on is removed or replaced while the programs work: a registered program registers again
// by itself on the file at the name, and the lists the working list holds count as other
// programs' for a while after the lock file was made anew beside them, by the clock of the
// folder's file system. Why the list counts as others' is told apart: another program's open
// list, a lock file missing or made anew, or a folder that cannot be asked.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/folder_lock_file.h"
#include "app/folder_work_lock.h"
#include "app/list_users.h"
#include "runtime/error.h"
#include "support/app_fixture.h"
#include "support/lock_file_age.h"
#include "support/other_program.h"
#include "support/registration_seen.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using app_test::OtherProgram;
using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr const char* kAnswerTo = "KUPON_TEST_LIST_OTHERS_TO";
constexpr const char* kAskedFolder = "KUPON_TEST_LIST_OTHERS_IN";

// What a program found asking who else works on a folder's list.
struct Asked {
    app::OthersOnList cause = app::OthersOnList::None;
    milliseconds wait{0};
    int error = 0;
    std::string said;   // the cause's lines and the remedy, as a transfer's box says them
    long long local_now_s = 0;   // that program's clock
};

std::ostream& operator<<(std::ostream& out, const Asked& a)
{
    return out << "cause " << static_cast<int>(a.cause) << ", wait " << a.wait.count() << " ms, error " << a.error
               << ":\n" << a.said;
}

Asked ask_here(const std::string& folder)
{
    const app::ListOthers others = app::others_on_list(folder);
    Asked a;
    a.cause = others.cause;
    a.wait = others.wait;
    a.error = others.error;
    a.said = app::others_on_list_cause(others, folder) + ";" + app::others_on_list_remedy(others, "prenos");
    a.local_now_s = std::chrono::duration_cast<seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    return a;
}

// The side of a test run again as a child of its own (ask_in_child): it asks and writes what it
// found into the file named; true when this run is that child.
bool answered_as_child()
{
    const char* to = std::getenv(kAnswerTo);
    if (!to)
        return false;
    const Asked a = ask_here(std::getenv(kAskedFolder));
    std::ofstream(to) << static_cast<int>(a.cause) << '\n'
                      << a.wait.count() << '\n'
                      << a.error << '\n'
                      << a.local_now_s << '\n'
                      << a.said;
    return true;
}

// The question asked in `folder` by this test run again in a program of its own, with `env`
// added to its environment (a library loaded before all others, say).
Asked ask_in_child(const fs::path& folder, std::vector<std::string> env)
{
    const fs::path answer = folder.parent_path() / "answer";
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string filter = std::string("--gtest_filter=") + info->test_suite_name() + "." + info->name();
    env.push_back(std::string(kAnswerTo) + "=" + answer.string());
    env.push_back(std::string(kAskedFolder) + "=" + folder.string());
    const char* asan = std::getenv("ASAN_OPTIONS");
    env.push_back(std::string("ASAN_OPTIONS=") + (asan ? std::string(asan) + ":" : "") + "verify_asan_link_order=0");
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("ASAN_OPTIONS=", 0) != 0)
            env.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string self = fs::read_symlink("/proc/self/exe").string();
    std::string quiet = "--gtest_brief=1";
    char* argv[] = {self.data(), const_cast<char*>(filter.c_str()), quiet.data(), nullptr};
    pid_t pid = 0;
    Asked a;
    if (::posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, envp.data()) != 0)
        return a;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::ifstream in(answer);
    int cause = 0;
    long long wait = 0;
    in >> cause >> wait >> a.error >> a.local_now_s;
    in.ignore(1);
    a.cause = static_cast<app::OthersOnList>(cause);
    a.wait = milliseconds(wait);
    std::getline(in, a.said, '\0');
    fs::remove(answer);
    return a;
}

class ListUsers : public app_test::DataFolderTest {
protected:
    void TearDown() override
    {
        app::drop_list_user();
        DataFolderTest::TearDown();
    }

    // The working list with `tickets` records (a field of the ticket's id is enough here).
    static void working_list(int tickets)
    {
        rt::FERASE("KUPON1.DBF");
        std::vector<std::vector<rt::Value>> rows;
        for (int i = 0; i < tickets; ++i)
            rows.push_back({std::string("K") + std::to_string(i)});
        app_test::make_table("KUPON1.DBF", {{"UUID_", 'C', 36, 0}}, rows);
    }

    // The lock file's time set `age` back from now (ahead of now when negative), now as the file
    // system here stamps files: by the system's coarse clock, which may lag the fine one by a tick.
    static void lock_file_made_ago(std::chrono::seconds age)
    {
        struct timespec now {};
        ASSERT_EQ(::clock_gettime(CLOCK_REALTIME_COARSE, &now), 0);
        struct timespec times[2];
        times[0].tv_sec = times[1].tv_sec = now.tv_sec - age.count();
        times[0].tv_nsec = times[1].tv_nsec = now.tv_nsec;
        ASSERT_EQ(::utimensat(AT_FDCWD, "KUPON.LCK", times, AT_SYMLINK_NOFOLLOW), 0);
    }

    // A file holding `text` put at the lock file's name in place of what stands there.
    static void lock_file_put(const std::string& text)
    {
        { std::ofstream("KUPON.LCK.novi", std::ios::binary) << text; }
        fs::rename("KUPON.LCK.novi", "KUPON.LCK");
    }

    // The time the lock file was stamped with.
    static std::chrono::system_clock::time_point lock_file_stamp()
    {
        struct stat st {};
        EXPECT_EQ(::stat("KUPON.LCK", &st), 0);
        return std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(
            seconds(st.st_mtim.tv_sec) + std::chrono::nanoseconds(st.st_mtim.tv_nsec)));
    }

    // The lock file made anew beside the working list's tickets, stamped `age` ago by the file
    // system (whose clock is this computer's here).
    static void made_anew(seconds age)
    {
        fs::remove_all("KUPON.LCK");
        { const app::FolderWorkLock lock; }
        ASSERT_GT(fs::file_size("KUPON.LCK"), 0u);
        lock_file_made_ago(age);
    }
};

// A lock file made anew while the working list holds tickets counts those lists as other
// programs' until the time every program still at work takes to register on it again has
// passed, whatever it holds: the programs' line that it was made beside tickets, nothing (put
// there by hand, an install, an older version), foreign content, or a copy of a file a program
// made beside an empty working list. Only the file a program made knowing the working list was
// empty is just a lock file from the start. The while counts from the moment the file was put
// at the name, also where its times were set back (as a restore sets them). A stamp ahead of
// the clock counts as now, once: the stamp is brought back to the folder's clock, so the minute
// ends (TheMinuteAfterALockFileIsMadeAnewFollowsTheFileSystemsClock). This program's own
// registration changes nothing of that. Where the lock file is missing, tickets count as
// others' lists too; without tickets only the registrations count.
TEST_F(ListUsers, ALockFileMadeAnewCountsTheListsAsOthersForAWhileWhateverItHolds)
{
    const auto kept = std::chrono::duration_cast<seconds>(app::lists_kept_after_new_lock_file());
    EXPECT_EQ(kept, seconds(60));
    // The lock file as it comes to stand at the name, the working list holding tickets after.
    const auto made_by_a_program = [](int tickets_then) {
        return [tickets_then] {
            working_list(tickets_then);
            { const app::FolderWorkLock lock; }
        };
    };
    const auto put_by_hand = [](const std::string& text) { return [text] { lock_file_put(text); }; };
    const std::function<void()> copied = [] {
        working_list(0);
        { const app::FolderWorkLock lock; }
        fs::copy_file("KUPON.LCK", "KUPON.LCK.kopija");
        fs::rename("KUPON.LCK.kopija", "KUPON.LCK");
    };
    const struct {
        const char* name;
        std::function<void()> plant;
        bool counts;   // as made anew, while its stamp is inside the minute
    } files[] = {
        {"made by a program beside tickets", made_by_a_program(2), true},
        {"made by a program beside an empty working list", made_by_a_program(0), false},
        {"an empty file", put_by_hand(""), true},
        {"a file of foreign content", put_by_hand("nešto drugo\n"), true},
        {"a copy of one made beside an empty working list", copied, true},
    };
    // Its times as it stands there: the minute counts from the moment it was put at the name,
    // whatever times it was given (as a restore gives a file its old ones).
    const struct {
        const char* name;
        seconds age;
    } stamps[] = {
        {"just now", seconds(0)},
        {"most of the minute ago", kept - seconds(20)},
        {"two hours ago", std::chrono::hours(2)},
        {"an hour ahead of the clock", -std::chrono::hours(1)},
    };
    for (const auto& f : files) {
        for (const auto& t : stamps) {
            SCOPED_TRACE(std::string(f.name) + ", stamped " + t.name);
            app::drop_list_user();
            fs::remove("KUPON.LCK");
            f.plant();
            working_list(2);
            lock_file_made_ago(t.age);
            const app::ListOthers first = app::others_on_list();
            EXPECT_EQ(first.cause, f.counts ? app::OthersOnList::LockFileNew : app::OthersOnList::None);
            if (f.counts) {
                EXPECT_LE(first.wait, kept);
                EXPECT_GT(first.wait, kept - seconds(15));
            }
            ASSERT_TRUE(app::register_list_user("OWN")) << rt::last_error();
            const app::ListOthers again = app::others_on_list();
            EXPECT_EQ(again.cause, first.cause) << "registered";
            EXPECT_LE(again.wait, first.wait) << "the time to wait grew";
            if (f.counts) {
                EXPECT_LE(lock_file_stamp(), app::folder_clock_now(".").value())
                    << "the stamp stayed ahead of the folder's clock";
            }
        }
    }
    app::drop_list_user();
    fs::remove("KUPON.LCK");
    EXPECT_TRUE(app::other_list_users()) << "no lock file beside tickets";
    working_list(0);
    fs::remove("KUPON.LCK");
    lock_file_put("");
    EXPECT_FALSE(app::other_list_users()) << "an empty lock file beside an empty working list";
    EXPECT_TRUE(script().boxes().empty());
}

// Another program registered on its list, whose lock file is removed (and made anew by this
// one) or replaced by a file put at its name: it notices by itself, doing nothing else, and
// registers on the file at the name, where this program sees it; once it ends, nobody is there.
TEST_F(ListUsers, ARegisteredProgramRegistersAgainByItselfOnTheFileAtTheName)
{
    const struct {
        const char* name;
        bool replaced;
    } cases[] = {{"removed", false}, {"replaced", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OtherProgram other([] {
            ::setenv("KUPON_LOCK_CHECK_MS", "10", 1);
            return app::register_list_user("THEIRS") ? "registered" : rt::last_error();
        });
        ASSERT_EQ(other.said(), "registered");
        EXPECT_TRUE(app::other_list_users());
        if (c.replaced) {
            { std::ofstream("KUPON.LCK.new"); }
            fs::rename("KUPON.LCK.new", "KUPON.LCK");
        } else {
            fs::remove("KUPON.LCK");
            std::string why;
            const int fd = app::open_folder_lock(".", why);
            ASSERT_GE(fd, 0) << why;
            ::close(fd);
        }
        EXPECT_TRUE(app_test::registered_on_file_at_name(".")) << "the other program did not register again";
        EXPECT_TRUE(app::other_list_users());
        other.end();
        EXPECT_FALSE(app::other_list_users());
    }
}

// A program registered on its list whose lock file is replaced by what it cannot open as one
// names what stands there and the command that removes it, at every ask: never a lock file
// made anew with a time to repeat, nor tickets where the working list has none. Replaced by a
// file it can open, it registers there and counts others present until the programs on the old
// one have looked at the name, and for as long as the new file counts as made anew beside
// tickets (also one put there with old times): the time it gives does not grow at the next ask.
TEST_F(ListUsers, ARegisteredProgramWhoseLockFileWasReplacedTellsWhatStandsThere)
{
    const std::string folder = data_.string();
    const std::string path = "'" + folder + "/KUPON.LCK'";
    const auto empty_file = [] { std::ofstream("KUPON.LCK"); };
    const struct {
        const char* name;
        int tickets;
        std::function<void()> plant;   // at the name, the lock file removed
        app::OthersOnList cause;
        std::vector<std::string> said;   // in this order
        app::OthersOnList next;          // at the next ask
    } cases[] = {
        {"a link", 2, [] { fs::create_symlink("/nowhere", "KUPON.LCK"); }, app::OthersOnList::NotAsked,
         {"Ne može se proveriti", "veza (link) ka /nowhere", "rm -- " + path, "Otklonite uzrok pa ponovite prenos."},
         app::OthersOnList::NotAsked},
        {"a folder", 0, [] { fs::create_directory("KUPON.LCK"); }, app::OthersOnList::NotAsked,
         {"Ne može se proveriti", "stoji folder", "mv -T --no-clobber -- " + path, "Otklonite uzrok pa ponovite prenos."},
         app::OthersOnList::NotAsked},
        {"a pipe", 0, [] { ASSERT_EQ(::mkfifo("KUPON.LCK", 0666), 0); }, app::OthersOnList::NotAsked,
         {"Ne može se proveriti", "FIFO (imenovana cev)", "rm -- " + path, "Otklonite uzrok pa ponovite prenos."},
         app::OthersOnList::NotAsked},
        {"an empty file, no ticket", 0, empty_file, app::OthersOnList::LockFileNew,
         {"KUPON.LCK je upravo napravljena ponovo", "se još nisu prijavili", "Ponovite prenos za 4 s"},
         app::OthersOnList::None},
        {"an empty file beside tickets", 2, empty_file, app::OthersOnList::LockFileNew,
         {"KUPON.LCK je upravo napravljena ponovo", "KUPON1.DBF ima kupone", "Ponovite prenos za "},
         app::OthersOnList::LockFileNew},
        {"a file put there with times an hour old beside tickets", 2,
         [] {
             std::ofstream("KUPON.LCK.vraceni");
             const struct timespec then = {std::time(nullptr) - 3600, 0};
             const struct timespec times[2] = {then, then};
             ASSERT_EQ(::utimensat(AT_FDCWD, "KUPON.LCK.vraceni", times, 0), 0);
             fs::rename("KUPON.LCK.vraceni", "KUPON.LCK");
         },
         app::OthersOnList::LockFileNew, {"KUPON1.DBF ima kupone", "Ponovite prenos za "}, app::OthersOnList::LockFileNew},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        app::drop_list_user();
        fs::remove_all("KUPON.LCK");
        working_list(0);
        ASSERT_TRUE(app::register_list_user("OWN")) << rt::last_error();
        working_list(c.tickets);
        ASSERT_EQ(app::others_on_list().cause, app::OthersOnList::None);
        ASSERT_TRUE(fs::remove("KUPON.LCK"));
        c.plant();
        const Asked first = ask_here(folder);
        const Asked next = ask_here(folder);
        EXPECT_EQ(first.cause, c.cause) << first;
        EXPECT_EQ(next.cause, c.next) << next;
        for (const Asked* a : {&first, &next}) {
            if (a->cause != c.cause)
                continue;
            std::size_t at = 0;
            for (const std::string& line : c.said) {
                at = a->said.find(line, at);
                EXPECT_NE(at, std::string::npos) << line << "\n" << *a;
            }
            const bool promises_time = a->said.find("Ponovite prenos za") != std::string::npos;
            EXPECT_FALSE(c.cause == app::OthersOnList::NotAsked && promises_time) << *a;
            EXPECT_FALSE(c.tickets == 0 && a->said.find("ima kupone") != std::string::npos) << *a;
        }
        EXPECT_LE(next.wait, first.wait) << "the time to wait grew";
    }
    EXPECT_TRUE(script().boxes().empty());
}

// Each cause is told apart, with its own remedy: another program's open list (close it), a lock
// file missing or made anew beside the tickets (repeat after the programs have registered, and
// when), a folder that cannot be asked (what stands at the lock file's name, or a file system
// that refuses the question of locks). A folder with no ticket and no registration is nobody's.
TEST_F(ListUsers, EachCauseOfAListCountedAsAnothersIsToldApart)
{
    if (answered_as_child())
        return;
    const std::string folder = data_.string();
    const auto registered_elsewhere = [] {
        return std::make_unique<app_test::OtherProgram>(
            [] { return app::register_list_user("THEIRS") ? "registered" : rt::last_error(); });
    };
    const struct {
        const char* name;
        std::function<void()> plant;
        bool refused_locks;   // asked by a program whose file system refuses the question
        app::OthersOnList cause;
        std::vector<std::string> said;   // in this order
    } cases[] = {
        {"nobody", [] { working_list(0); }, false, app::OthersOnList::None, {}},
        {"another program's open list", [] {}, false, app::OthersOnList::Registered,
         {"Drugi program KUPON1 ima otvorenu listu kupona;na podacima u folderu:;" + folder,
          "Zatvorite listu kupona u programima KUPON1;na tim podacima pa ponovite prenos."}},
        {"no lock file beside tickets", [] { working_list(2); }, false, app::OthersOnList::LockFileMissing,
         {"U folderu podataka:;" + folder + ";nema datoteke za zaključavanje KUPON.LCK", "KUPON1.DBF ima kupone",
          "Ponovite prenos za 60 s (posle "}},
        {"a lock file made anew beside tickets",
         [this] {
             working_list(2);
             made_anew(seconds(0));
         },
         false, app::OthersOnList::LockFileNew,
         {"datoteka za zaključavanje KUPON.LCK je upravo napravljena ponovo", "KUPON1.DBF ima kupone",
          "možda se još nisu prijavili", "Ponovite prenos za "}},
        {"a lock file made anew a while ago",
         [this] {
             working_list(2);
             made_anew(seconds(0));
             ::setenv("KUPON_LOCK_CHECK_MS", "10", 1);   // the while: thirty looks of 10 ms
             ASSERT_TRUE(app_test::lock_file_older_than(".", std::chrono::milliseconds(300)));
         },
         false, app::OthersOnList::None, {}},
        {"a folder at the lock file's name", [] { fs::create_directory("KUPON.LCK"); }, false,
         app::OthersOnList::NotAsked,
         {"Ne može se proveriti da li drugi program KUPON1;ima otvorenu listu kupona na podacima u folderu:;" + folder,
          "stoji folder", "mv -T --no-clobber -- '" + folder + "/KUPON.LCK'", "Otklonite uzrok pa ponovite prenos."}},
        {"a file system that refuses the question",
         [] {
             working_list(0);
             { const app::FolderWorkLock lock; }
         },
         true, app::OthersOnList::NotAsked,
         {"Ne može se proveriti", "Sistem datoteka odbija pitanje o zaključavanju datoteke KUPON.LCK",
          "Deljeni folder mora da prenosi zaključavanje"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all("KUPON.LCK");
        working_list(0);
        c.plant();
        const auto other = c.cause == app::OthersOnList::Registered ? registered_elsewhere() : nullptr;
        if (other) {
            ASSERT_EQ(other->said(), "registered");
        }
        const Asked a = c.refused_locks
                            ? ask_in_child(data_, {"LD_PRELOAD=" KUPON_NO_LOCKS_SHIM, "KUPON_NO_LOCKS_ROOT=" + folder})
                            : ask_here(folder);
        EXPECT_EQ(a.cause, c.cause) << a;
        EXPECT_EQ(app::other_list_users(folder), c.cause != app::OthersOnList::None && !c.refused_locks);
        std::size_t at = 0;
        for (const std::string& line : c.said) {
            at = a.said.find(line, at);
            EXPECT_NE(at, std::string::npos) << line << "\n" << a;
        }
        if (c.refused_locks) {
            EXPECT_EQ(a.error, ENOLCK) << a;
        }
        if (c.cause == app::OthersOnList::LockFileNew) {
            EXPECT_GT(a.wait, seconds(30)) << a;
            EXPECT_LE(a.wait, seconds(60)) << a;
        }
        ::unsetenv("KUPON_LOCK_CHECK_MS");
    }
    EXPECT_TRUE(script().boxes().empty());
}

// A computer whose clock is an hour ahead or behind the file system's neither voids the minute
// after a lock file was made anew beside the working list's tickets nor stretches it: a lock
// file the file system stamped just now counts the lists as others' for that minute, also where
// its times were set back when it was put there (as a restore sets them); once the while has
// passed by the file system's clock it no longer does. One stamped ahead of the file system's
// clock counts from the file system's now, for that program and every program after it. The
// clock of the program that asks is set off by a library loaded before all others.
TEST_F(ListUsers, TheMinuteAfterALockFileIsMadeAnewFollowsTheFileSystemsClock)
{
    if (answered_as_child())
        return;
    working_list(2);
    const struct {
        long shift_s;
        seconds age;   // the lock file's times set back (ahead where negative) after it was made
        bool passed;   // the while passed (the asking program looking at its lock file every 10 ms)
        app::OthersOnList cause;
    } cases[] = {
        {3600, seconds(0), false, app::OthersOnList::LockFileNew},
        {3600, seconds(40), false, app::OthersOnList::LockFileNew},
        {3600, seconds(0), true, app::OthersOnList::None},
        {-3600, seconds(0), false, app::OthersOnList::LockFileNew},
        {-3600, std::chrono::hours(2), false, app::OthersOnList::LockFileNew},
        {-3600, seconds(0), true, app::OthersOnList::None},
        {3600, -std::chrono::hours(2), false, app::OthersOnList::LockFileNew},
        {-3600, -std::chrono::hours(2), false, app::OthersOnList::LockFileNew},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("clock off by " + std::to_string(c.shift_s) + " s, lock file's times set " + std::to_string(c.age.count())
                     + " s back" + (c.passed ? ", the while passed" : ""));
        made_anew(c.age);
        std::vector<std::string> env = {"LD_PRELOAD=" KUPON_CLOCK_SHIFT_SHIM, "KUPON_CLOCK_SHIFT_S=" + std::to_string(c.shift_s)};
        if (c.passed) {
            env.emplace_back("KUPON_LOCK_CHECK_MS=10");
            ASSERT_TRUE(app_test::lock_file_older_than(".", std::chrono::milliseconds(300)));
        }
        const long long here_s =
            std::chrono::duration_cast<seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
        const Asked a = ask_in_child(data_, env);
        ASSERT_NEAR(static_cast<double>(a.local_now_s - here_s), static_cast<double>(c.shift_s), 600.0)
            << "the child's clock was not set off";
        EXPECT_EQ(a.cause, c.cause) << a;
        if (c.cause == app::OthersOnList::LockFileNew) {
            EXPECT_LE(a.wait, seconds(60)) << a;
            EXPECT_GT(a.wait, seconds(30)) << a;
        }
        if (c.age < seconds(0)) {
            // Stamped ahead: counted from the folder's now by the program that saw it, for every
            // program after it too.
            const auto folder_now = app::folder_clock_now(".").value();
            EXPECT_LE(lock_file_stamp(), folder_now);
            EXPECT_GT(lock_file_stamp(), folder_now - seconds(30));
            const app::ListOthers next = app::others_on_list();
            EXPECT_EQ(next.cause, app::OthersOnList::LockFileNew);
            EXPECT_LE(next.wait, a.wait);
        }
    }
}

// A program that cannot read the folder's clock (it may make no file in the data folder) and
// whose own clock lags sees every lock file stamped ahead of its clock: it counts the minute from
// its own now and leaves the stamp as it is, so that it never moves the others' minute on.
TEST_F(ListUsers, AProgramThatCannotReadTheFoldersClockLeavesTheStampAlone)
{
    if (answered_as_child())
        return;
    if (::geteuid() == 0)
        GTEST_SKIP() << "root makes files in a folder closed to writing";
    working_list(2);
    made_anew(seconds(600));
    const auto stamp = lock_file_stamp();
    struct ClosedToWriting {
        fs::path folder;
        ~ClosedToWriting() { fs::permissions(folder, fs::perms::owner_write, fs::perm_options::add); }
    } closed{data_};
    fs::permissions(data_, fs::perms::owner_write, fs::perm_options::remove);
    ASSERT_FALSE(app::folder_clock_now(data_.string())) << "the folder's clock can be read";
    for (int look = 0; look < 2; ++look) {
        const Asked a = ask_in_child(data_, {"LD_PRELOAD=" KUPON_CLOCK_SHIFT_SHIM, "KUPON_CLOCK_SHIFT_S=-3600"});
        EXPECT_EQ(a.cause, app::OthersOnList::LockFileNew) << a;
        EXPECT_EQ(lock_file_stamp(), stamp) << "the stamp was moved";
    }
}

} // namespace
