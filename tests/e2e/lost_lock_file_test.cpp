// The data folder's lock file KUPON.LCK removed, or replaced by another file, while a terminal
// sits idle with its ticket list open: KUPON1 started meanwhile enters a ticket, and the
// administrator's year forming and demo archive removal are asked for. The idle terminal's list
// stays in the working list as it was, nothing of the archive changes, and once that terminal
// has ended, its tickets are merged into the archive as any ended program's are, each once.
// Another program here stands for the idle terminal: it registers on its list of the working
// list with its tickets there, as an open list does, and then does nothing until it is ended.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/folder_lock_file.h"
#include "app/folder_work_lock.h"
#include "app/list_users.h"
#include "program_run.h"
#include "runtime/text.h"
#include "runtime/workarea.h"
#include "support/lock_file_age.h"
#include "support/registration_seen.h"

namespace {

namespace fs = std::filesystem;
using e2e::RunOutput;

constexpr const char* kIdleList = "LISTA-TERMINALA-KOJI-MIRUJE";
constexpr int kIdleTickets = 4;

class LostLockFile : public e2e::ProgramRun {
protected:
    void SetUp() override
    {
        ProgramRun::SetUp();
        for (const char* level : {"5", "3"}) {
            const std::string title = std::string("\"NOVA ŠIFRA ZA NIVO ") + level + "\"";
            script("password " + title + " tajna-" + level + "\npassword " + title + " tajna-" + level + "\n");
            ASSERT_EQ(run(std::string("--set-password ") + level).code, 0);
        }
        RunOutput r = make_demo_database();
        ASSERT_EQ(r.code, 0) << r.out << r.log;
        script("dialog LOC | KUPON*\npress KRAJ\n");
        r = run();
        ASSERT_EQ(r.code, 0) << r.out << r.log;
    }
    void TearDown() override
    {
        end_idle_terminal();
        ProgramRun::TearDown();
    }

    // The idle terminal: its list registered and its tickets in the working list, looking at its
    // lock file every `check_ms`; it then does nothing until it is ended.
    void start_idle_terminal(const std::string& check_ms)
    {
        int up[2], down[2];
        ASSERT_EQ(::pipe(up), 0);
        ASSERT_EQ(::pipe(down), 0);
        idle_ = ::fork();
        if (idle_ == 0) {
            ::close(up[0]);
            ::close(down[1]);
            ::setenv("KUPON_LOCK_CHECK_MS", check_ms.c_str(), 1);
            bool open = ::chdir(data().c_str()) == 0;
            if (open) {
                const app::FolderWorkLock lock;
                open = rt::USE("KUPON1", {.alias = "RADNA", .shared = true});
                for (int i = 1; open && i <= kIdleTickets; ++i) {
                    open = rt::DBAPPEND();
                    rt::FIELDPUT("UUID_", std::string("KUPON-TERMINALA-KOJI-MIRUJE-") + std::to_string(i));
                    rt::FIELDPUT("UUIDSMENE_", std::string(kIdleList));
                    rt::FIELDPUT("ZNAK_", std::string("S"));
                    rt::FIELDPUT("SMENA_", 3.0);
                    rt::FIELDPUT("MAS_ID_", std::string("M9"));
                }
                rt::DBCOMMITALL();
                rt::DBCLOSEALL();
                open = open && app::register_list_user(kIdleList);
            }
            const char said = open ? '1' : '0';
            (void)!::write(up[1], &said, 1);
            char c;
            (void)!::read(down[0], &c, 1);   // returns when the test closes its end
            ::_exit(0);
        }
        ::close(up[1]);
        ::close(down[0]);
        end_ = down[1];
        char said = '0';
        (void)!::read(up[0], &said, 1);
        ::close(up[0]);
        ASSERT_EQ(said, '1') << "the idle terminal's list did not open";
    }
    void end_idle_terminal()
    {
        if (end_ >= 0)
            ::close(end_);
        end_ = -1;
        if (idle_ > 0)
            ::waitpid(idle_, nullptr, 0);
        idle_ = -1;
    }

    // How many times each of the idle terminal's tickets stands in a table; -1 where they
    // stand a different number of times.
    int idle_tickets_in(const std::string& table)
    {
        rt::AreaKeeper keep;
        EXPECT_TRUE(rt::USE((data() / table).string(), {.alias = "T", .shared = true})) << rt::last_error();
        std::map<std::string, int> seen;
        for (rt::DBGOTOP(); !rt::EOF_(); rt::DBSKIP())
            if (rt::ALLTRIM(rt::as_text(rt::FIELDGET("UUIDSMENE_"))) == kIdleList)
                ++seen[rt::ALLTRIM(rt::as_text(rt::FIELDGET("UUID_")))];
        rt::DBCLOSEAREA();
        if (seen.empty())
            return 0;
        if (static_cast<int>(seen.size()) != kIdleTickets)
            return -1;
        const int times = seen.begin()->second;
        for (const auto& [uuid, n] : seen)
            if (n != times)
                return -1;
        return times;
    }

    // A ticket entry and the year forming with the demo archive's removal beside the idle
    // terminal: the ticket is stored, the forming and the removal are refused with nothing of the
    // archive changed, their box saying `refusal` (why the idle list counts as another
    // program's), and the idle terminal's list is in the working list as it was.
    void work_beside_the_idle_terminal(const std::string& refusal)
    {
        script(e2e::kTicketEntryScript);
        RunOutput r = run();
        EXPECT_EQ(r.code, 0) << r.out << r.log;
        EXPECT_NE(r.log.find("SNIMLJENO"), std::string::npos) << r.log;
        EXPECT_EQ(r.log.find("NISU ARHIVIRANI"), std::string::npos) << r.log;
        EXPECT_EQ(idle_tickets_in("KUPON1.DBF"), 1) << "the idle terminal's list was merged away";

        const std::string archive = e2e::read_text(data() / "KUPON2.DBF");
        script(e2e::kDemoArchiveScript);
        r = run();
        EXPECT_EQ(r.code, 0) << r.out << r.log;
        const std::size_t year = r.log.find(refusal);
        ASSERT_NE(year, std::string::npos) << r.log;
        EXPECT_NE(r.log.find("ARHIVA KUPONA NIJE FORMIRANA", year), std::string::npos) << r.log;
        EXPECT_NE(r.log.find("DEMO ARHIVA NIJE OBRISANA", year), std::string::npos) << r.log;
        EXPECT_TRUE(e2e::read_text(data() / "KUPON2.DBF") == archive) << "the archive changed";
        EXPECT_EQ(idle_tickets_in("KUPON1.DBF"), 1);
    }

    // Once the idle terminal has ended, a ticket entry merges its list into the archive as any
    // ended program's, each ticket once, and empties the working list.
    void ended_terminals_list_is_merged()
    {
        script(e2e::kTicketEntryScript);
        const RunOutput r = run();
        EXPECT_EQ(r.code, 0) << r.out << r.log;
        EXPECT_EQ(idle_tickets_in("KUPON1.DBF"), 0) << r.log;
        EXPECT_EQ(idle_tickets_in("KUPON2.DBF"), 1) << r.log;
    }

    // The while after the lock file was made anew passed: the programs started from here on look
    // at their lock file every 10 ms and so keep the lists for 0.3 s after a lock file is made
    // anew (thirty looks), and the folder's clock has passed that.
    void while_after_the_lock_file_passed()
    {
        environment_ = "KUPON_LOCK_CHECK_MS=10";
        ASSERT_TRUE(app_test::lock_file_older_than(data(), std::chrono::milliseconds(300)));
    }

    pid_t idle_ = -1;
    int end_ = -1;
};

// The lock file removed: the ticket entry's start makes it anew beside the idle terminal's
// tickets. The idle terminal here looks at its lock file only once an hour, so the program
// after the removal counts its list as another program's only because the lock file is new;
// once that while has passed (its time set back here), the list of the terminal that ended
// meanwhile is merged.
TEST_F(LostLockFile, RemovedWhileATerminalIdlesItsListIsKeptUntilItEnds)
{
    start_idle_terminal("3600000");
    ASSERT_TRUE(fs::remove(data() / "KUPON.LCK"));
    work_beside_the_idle_terminal("KUPON.LCK je upravo napravljena ponovo");
    EXPECT_GT(fs::file_size(data() / "KUPON.LCK"), 0u) << "the lock file made anew does not say so";

    end_idle_terminal();
    while_after_the_lock_file_passed();
    ended_terminals_list_is_merged();
}

// The lock file replaced while a terminal idles with its list open, and KUPON1 started at once:
// by an empty file (removed, and an empty file made at its name), or by a copy of itself put
// back with times two hours old, as a restore (cp -p, rsync -t, tar) puts it. Either counts as
// made anew from the moment it was put there, so the idle terminal's list is kept. The idle
// terminal looks at its lock file only once an hour; the programs started beside it look every
// minute and so keep the lists for half an hour after a lock file is made anew (thirty looks):
// that while outlasts any slow run, and two hours ago lies well before it. Once the terminal has
// ended and the while has passed, its list is merged.
enum class PutBack { EmptyFile, CopyWithOldTimes };

class LockFileReplaced : public LostLockFile, public ::testing::WithParamInterface<PutBack> {};

TEST_P(LockFileReplaced, WhileATerminalIdlesItsListIsKeptUntilItEnds)
{
    start_idle_terminal("3600000");
    const fs::path lock = data() / "KUPON.LCK";
    if (GetParam() == PutBack::EmptyFile) {
        ASSERT_TRUE(fs::remove(lock));
        { std::ofstream{lock}; }
    } else {
        const fs::path put = data() / "KUPON.LCK.vraceni";
        fs::copy_file(lock, put);
        const struct timespec then = {std::time(nullptr) - 2 * 3600, 0};
        const struct timespec times[2] = {then, then};
        ASSERT_EQ(::utimensat(AT_FDCWD, put.c_str(), times, 0), 0);
        fs::rename(put, lock);
    }
    const auto size = fs::file_size(lock);
    environment_ = "KUPON_LOCK_CHECK_MS=60000";
    work_beside_the_idle_terminal("KUPON.LCK je upravo napravljena ponovo");
    EXPECT_EQ(fs::file_size(lock), size) << "the lock file put there was replaced";

    end_idle_terminal();
    while_after_the_lock_file_passed();
    ended_terminals_list_is_merged();
}

INSTANTIATE_TEST_SUITE_P(LostLockFile, LockFileReplaced,
                         ::testing::Values(PutBack::EmptyFile, PutBack::CopyWithOldTimes),
                         [](const ::testing::TestParamInfo<PutBack>& info) {
                             return info.param == PutBack::EmptyFile ? "ByAnEmptyFile" : "ByACopyWithOldTimes";
                         });

// The lock file replaced by an empty file put at its name (a restore, a copy tool): the idle
// terminal notices by itself and registers on that file, and the programs started after it see
// its list open; once it has ended and the minute after the file was put there has passed, its
// list is merged.
TEST_F(LostLockFile, ReplacedWhileATerminalIdlesItRegistersAgainByItself)
{
    start_idle_terminal("20");
    { std::ofstream(data() / "KUPON.LCK.kopija"); }
    fs::rename(data() / "KUPON.LCK.kopija", data() / "KUPON.LCK");
    ASSERT_TRUE(app_test::registered_on_file_at_name(data().string())) << "the idle terminal did not register again";
    work_beside_the_idle_terminal("DRUGI PROGRAM NA OVIM PODACIMA IMA OTVORENU LISTU KUPONA");
    EXPECT_EQ(fs::file_size(data() / "KUPON.LCK"), 0u);

    end_idle_terminal();
    while_after_the_lock_file_passed();
    ended_terminals_list_is_merged();
}

} // namespace
