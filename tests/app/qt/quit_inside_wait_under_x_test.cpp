// Work that ends the program from inside the wait box, in a real window of an X server
// (tests/support/under_x.sh): the wait's attempt ends it at once, after the box that the data
// folder cannot be locked (its lock file a folder, as a restore gone wrong leaves it) was taken
// note of, or when the operator closes the box of the work lock another program holds
// (ZATVORI PROGRAM). The program, a child process here, ends as it chose: with its exit status,
// never by a signal.
#include <gtest/gtest.h>

#include <QDialog>
#include <QPushButton>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/folder_work_lock.h"
#include "platform/gui_qt/driver.h"
#include "platform/osnovka/program.h"
#include "runtime/busy_wait.h"
#include "runtime/error.h"
#include "support/app_fixture.h"
#include "support/folder_holder.h"
#include "support/under_x.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kRoute = "KUPON_TEST_QUIT_ROUTE";
constexpr const char* kReport = "KUPON_TEST_QUIT_REPORT";

// What the child tells the test, one line at a time.
void report(const std::string& line)
{
    const char* fd = std::getenv(kReport);
    if (!fd)
        return;
    const std::string text = line + "\n";
    (void)!::write(std::atoi(fd), text.data(), text.size());
}

// The program: the shift change's wait for a table another program holds; once its box is on the
// screen, the attempt does what the route says. It ends as the programs' main ends on QUIT_QUIT:
// the tables closed, the exit status the one chosen.
using QuitInsideWaitChild = test_support::UnderX<app_test::DataFolderTest>;

TEST_F(QuitInsideWaitChild, Run)
{
    const char* route_set = std::getenv(kRoute);
    if (!route_set)
        GTEST_SKIP() << "the program of QuitInsideWaitUnderX, started by it";
    const std::string route = route_set;
    const test_support::BusyBudget budget("600000");
    std::unique_ptr<app_test::OtherHolder> other;
    if (route == "lock file a folder")
        fs::create_directory(data_ / "KUPON.LCK");
    if (route == "work lock closed") {
        other = std::make_unique<app_test::OtherHolder>(data_.string());
        ASSERT_TRUE(other->holding());
    }
    bool box_up = false;
    test_support::ShownWindows windows;
    windows.then("kupon-busy-wait", [&](QDialog*) {
        box_up = true;
        report("wait box");
    });
    // The box that the folder cannot be locked: its OK; the work lock's wait: ZATVORI PROGRAM.
    windows.always("kupon-box", [this](QDialog* box) {
        report("box " + box->windowTitle().toStdString());
        acknowledge(box);
    });
    windows.always("kupon-dialog", [this](QDialog* d) {
        report("window " + d->windowTitle().toStdString());
        if (QAbstractButton* close = button(d, "ZATVORI PROGRAM"))
            click(close);
    });
    try {
        rt::wait_while_busy("SMENA.DBF (SMENA)", [&] {
            if (!box_up) {
                rt::set_last_error("Tabela je zauzeta: SMENA.DBF", rt::ErrorKind::Busy);
                return false;
            }
            if (route == "at once")
                throw osnovka::QuitProgram(3);
            const app::FolderWorkLock lock;
            return true;
        });
        report("went on");
    } catch (const osnovka::QuitProgram& quit) {
        report("quit " + std::to_string(quit.code()));
        other.reset();
        TearDown();
        std::fflush(nullptr);
        ::_exit(quit.code());
    }
}

// The program started in the test's X server with the route; what it told, and how it ended.
struct ProgramRun {
    std::string told;
    int status = 0;
    bool ended = false;
};

ProgramRun run_program(const std::string& route)
{
    ProgramRun run;
    int pipe_fds[2];
    if (::pipe(pipe_fds) != 0)
        return run;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipe_fds[0]);
        ::setenv(kRoute, route.c_str(), 1);
        ::setenv(kReport, std::to_string(pipe_fds[1]).c_str(), 1);
        ::execl("/proc/self/exe", "program", "--gtest_brief=1", "--gtest_filter=QuitInsideWaitChild.Run",
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(pipe_fds[1]);
    // What it tells, until it ends (its end of the pipe closes); a program that hangs is ended
    // after a few minutes rather than hanging the test.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(4);
    for (;;) {
        pollfd p{pipe_fds[0], POLLIN, 0};
        const int ready = ::poll(&p, 1, 1000);
        if (ready < 0 && errno != EINTR)
            break;
        if (ready > 0) {
            char buffer[256];
            const ssize_t n = ::read(pipe_fds[0], buffer, sizeof buffer);
            if (n <= 0)
                break;
            run.told.append(buffer, static_cast<std::size_t>(n));
        }
        if (std::chrono::steady_clock::now() > limit) {
            ::kill(pid, SIGKILL);
            break;
        }
    }
    ::close(pipe_fds[0]);
    run.ended = ::waitpid(pid, &run.status, 0) == pid;
    return run;
}

using QuitInsideWaitUnderX = test_support::UnderX<app_test::DataFolderTest>;

TEST_F(QuitInsideWaitUnderX, TheProgramEndsWithItsOwnStatusNeverBySignal)
{
    struct Case {
        const char* route;
        const char* told;   // what the program told, in order
        int status;
    };
    const Case cases[] = {
        {"at once", "wait box\nquit 3\n", 3},
        {"lock file a folder", "wait box\nbox ZAKLJUČAVANJE NIJE MOGUĆE\nquit 0\n", 0},
        {"work lock closed", "wait box\nwindow ČEKANJE NA DRUGI PROGRAM\nquit 0\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.route);
        const ProgramRun run = run_program(c.route);
        ASSERT_TRUE(run.ended);
        EXPECT_FALSE(WIFSIGNALED(run.status)) << "ended by signal " << WTERMSIG(run.status) << "; told:\n" << run.told;
        EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == c.status)
            << "status " << run.status << "; told:\n" << run.told;
        EXPECT_EQ(run.told, c.told);
    }
}

} // namespace
