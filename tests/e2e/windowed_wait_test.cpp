// KUPON1 started in a real window (an X server of its own, with and without a window manager)
// while another program holds the data folder's work lock: the wait box stays until the lock
// comes free, then the program goes on to its main window; Esc closes the box and ends the
// program with nothing written.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "program_run.h"
#include "support/folder_holder.h"
#include "support/x_keyboard.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kWaitTitle = "ČEKANJE NA DRUGI PROGRAM";

// Where `name` is found on PATH ("" when nowhere).
std::string on_path(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    for (std::size_t start = 0; start <= dirs.size();) {
        const std::size_t end = std::min(dirs.find(':', start), dirs.size());
        const fs::path candidate = fs::path(dirs.substr(start, end - start)) / name;
        if (end > start && ::access(candidate.c_str(), X_OK) == 0)
            return candidate.string();
        start = end + 1;
    }
    return "";
}

// Whether `pid` has ended; its exit status in `status` then (reaped).
bool ended(pid_t pid, int& status)
{
    return ::waitpid(pid, &status, WNOHANG) == pid;
}

// Ends a child and reaps it: the X server and the window manager are asked to end (they
// remove their sockets and lock files then), a program under test is killed.
void end_process(pid_t& pid, int signal = SIGKILL)
{
    if (pid <= 0)
        return;
    ::kill(pid, signal);
    ::waitpid(pid, nullptr, 0);
    pid = -1;
}

// Runs a command on the display and gives what it printed.
std::string output_of(const std::string& display, const std::string& command)
{
    const std::string line = "DISPLAY='" + display + "' " + command + " 2>/dev/null";
    std::string out;
    FILE* pipe = ::popen(line.c_str(), "r");
    if (!pipe)
        return out;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        out.append(buffer, n);
    ::pclose(pipe);
    return out;
}

// X servers of the tests start and end one at a time on the computer: a server that ends takes
// its display's socket and lock file away late, and one starting meanwhile on the same number
// would lose them.
class ServersOneAtATime {
public:
    ServersOneAtATime() : fd_(::open("/tmp/kupon-test-x-servers.lock", O_RDONLY | O_CREAT | O_CLOEXEC, 0644))
    {
        if (fd_ >= 0)
            while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
            }
    }
    ~ServersOneAtATime()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    ServersOneAtATime(const ServersOneAtATime&) = delete;
    ServersOneAtATime& operator=(const ServersOneAtATime&) = delete;

private:
    int fd_;
};

// An X server of the test's own (Xvfb on a display it chooses free), with a window manager
// (openbox) when asked; both end with the test.
class XServer {
public:
    explicit XServer(bool window_manager)
    {
        const std::string xvfb = on_path("Xvfb");
        if (xvfb.empty()) {
            missing_ = "Xvfb";
            return;
        }
        const std::string openbox = window_manager ? on_path("openbox") : "";
        if (window_manager && openbox.empty()) {
            missing_ = "openbox";
            return;
        }
        // A server or manager that ends before it serves (a display number another server took
        // meanwhile, a computer short of memory) is started again, a few times.
        const ServersOneAtATime alone;
        for (int attempt = 0; attempt < 5; ++attempt) {
            if (start(xvfb, openbox, window_manager))
                return;
            end_process(manager_, SIGTERM);
            end_process(server_, SIGTERM);
        }
    }
    ~XServer()
    {
        const ServersOneAtATime alone;
        end_process(manager_, SIGTERM);
        end_process(server_, SIGTERM);
    }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    const std::string& missing() const { return missing_; }
    const std::string& display() const { return display_; }

    // The names of the windows on the screen, one a line, as xwininfo lists them.
    std::string windows() const { return output_of(display_, "xwininfo -root -tree"); }

    // The id of the window named `title` as xwininfo lists it (0 when none is).
    unsigned long window_id(const std::string& title) const
    {
        const std::string list = windows();
        const std::size_t at = list.find("\"" + title + "\"");
        if (at == std::string::npos)
            return 0;
        const std::size_t line = list.rfind('\n', at) + 1;
        return std::strtoul(list.c_str() + line, nullptr, 16);
    }

    // Presses and lets go of Esc as a keyboard would (XTest) once the window named `title` has the
    // keyboard's focus (within a minute and a half): false when the libraries are missing.
    bool press_escape_in(const std::string& title) const
    {
        const test_support::XKeyboard keyboard(display_);
        if (!keyboard.usable())
            return false;
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(90);
        while (!keyboard.focus_within(window_id(title)) && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        keyboard.press(test_support::XKeyboard::kEscape);
        return true;
    }

private:
    // One start of the server (and the manager): true once both serve.
    bool start(const std::string& xvfb, const std::string& openbox, bool window_manager)
    {
        int told[2];
        if (::pipe(told) != 0)
            return false;
        server_ = ::fork();
        if (server_ == 0) {
            ::close(told[0]);
            quiet();
            const std::string fd = std::to_string(told[1]);
            ::execl(xvfb.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1366x768x24", "-nolisten", "tcp",
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(told[1]);
        std::string number;
        char c = 0;
        while (::read(told[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(told[0]);
        if (number.empty())
            return false;
        display_ = ":" + number;
        // Told the number, the server may still be setting up: it serves once a client gets
        // an answer from it.
        const auto ready_limit = std::chrono::steady_clock::now() + std::chrono::seconds(90);
        while (output_of(display_, "xprop -root").empty()) {
            int status = 0;
            const bool gone = ended(server_, status);
            if (gone || std::chrono::steady_clock::now() > ready_limit) {
                if (gone)
                    server_ = -1;
                display_.clear();
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (!window_manager)
            return true;
        manager_ = ::fork();
        if (manager_ == 0) {
            ::setenv("DISPLAY", display_.c_str(), 1);
            quiet();
            ::execl(openbox.c_str(), "openbox", "--sm-disable", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // The manager is at work once it names itself on the root window.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(90);
        while (output_of(display_, "xprop -root _NET_SUPPORTING_WM_CHECK").find("window id") == std::string::npos) {
            int status = 0;
            const bool gone = ended(manager_, status);
            if (gone || std::chrono::steady_clock::now() > limit) {
                if (gone)
                    manager_ = -1;
                display_.clear();
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }

    // What a server or manager prints goes nowhere: the test's output stays the test's.
    static void quiet()
    {
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, 1);
        ::dup2(null, 2);
    }

    std::string missing_;
    std::string display_;
    pid_t server_ = -1;
    pid_t manager_ = -1;
};

// Every file of a folder with its size and time of change.
std::map<std::string, std::string> files_of(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(folder)) {
        struct stat st {};
        if (::lstat(e.path().c_str(), &st) == 0)
            files[e.path().string()] = std::to_string(st.st_size) + " " + std::to_string(st.st_mtim.tv_sec) + "."
                                       + std::to_string(st.st_mtim.tv_nsec);
    }
    return files;
}

class WindowedWait : public e2e::ProgramRun, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        e2e::ProgramRun::SetUp();
        x_ = std::make_unique<XServer>(GetParam());
        if (!x_->missing().empty())
            GTEST_SKIP() << x_->missing() << " is not installed";
        ASSERT_FALSE(x_->display().empty()) << "the X server or its window manager did not start";
        // The demo database, started once, so that the windowed start only checks and opens.
        ASSERT_EQ(make_demo_database().code, 0);
        script("dialog LOC | KUPON*\npress KRAJ\n");
        const e2e::RunOutput r = run();
        ASSERT_EQ(r.code, 0) << r.out << r.log;
    }
    void TearDown() override
    {
        end_process(program_pid_);
        x_.reset();
        e2e::ProgramRun::TearDown();
    }

    // KUPON1 started in a window on the test's display.
    void start_windowed()
    {
        const fs::path out = root_ / "windowed.out";
        program_pid_ = ::fork();
        if (program_pid_ == 0) {
            if (::chdir(root_.c_str()) != 0)
                ::_exit(127);
            ::setenv("DISPLAY", x_->display().c_str(), 1);
            ::setenv("QT_QPA_PLATFORM", "xcb", 1);
            ::setenv("KUPON_PASSWORDS", (root_ / "pw").c_str(), 1);
            ::unsetenv("KUPON_GUI_SCRIPT");
            const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(fd, 1);
            ::dup2(fd, 2);
            ::execl("./program/KUPON1", "KUPON1", static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }

    // Looks at the screen until a window whose name holds `name` is there (true), the program
    // has ended or a minute and a half has gone by (a fault fails rather than hangs).
    bool window_seen(const std::string& name)
    {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(90);
        while (x_->windows().find(name) == std::string::npos) {
            if (ended(program_pid_, status_) || std::chrono::steady_clock::now() > limit) {
                program_pid_ = -1;
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }

    // Whether the program has ended within a minute and a half; its status in status_.
    bool program_ends()
    {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(90);
        while (!ended(program_pid_, status_)) {
            if (std::chrono::steady_clock::now() > limit)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        program_pid_ = -1;
        return true;
    }

    std::string output() const { return e2e::read_text(root_ / "windowed.out"); }

    std::unique_ptr<XServer> x_;
    pid_t program_pid_ = -1;
    int status_ = 0;
};

// The box stays while the other program holds the lock: the program is still running and its
// box on the screen each time it is looked at, many looks after it first came up. Once the other
// lets go the box goes and the program goes on to its main window.
TEST_P(WindowedWait, TheBoxStaysUntilTheLockComesFreeThenTheProgramGoesOn)
{
    app_test::OtherHolder other(data().string());
    ASSERT_TRUE(other.holding());
    start_windowed();
    ASSERT_TRUE(window_seen(kWaitTitle)) << "status " << status_ << "\n" << output();
    for (int look = 0; look < 100; ++look) {
        ASSERT_FALSE(ended(program_pid_, status_)) << "ended by itself at look " << look << ", status " << status_
                                                    << "\n" << output();
        ASSERT_NE(x_->windows().find(kWaitTitle), std::string::npos) << "the box went at look " << look;
    }
    other.let_go();
    EXPECT_TRUE(window_seen("LOC | KUPON")) << "status " << status_ << "\n" << output();
    EXPECT_EQ(x_->windows().find(kWaitTitle), std::string::npos);
}

// Esc closes the box: the program ends at once, without the lock and with nothing written in
// the data folder.
TEST_P(WindowedWait, EscClosesTheBoxAndEndsTheProgramWithNothingWritten)
{
    const std::map<std::string, std::string> before = files_of(data());
    {
        app_test::OtherHolder other(data().string());
        ASSERT_TRUE(other.holding());
        start_windowed();
        ASSERT_TRUE(window_seen(kWaitTitle)) << "status " << status_ << "\n" << output();
        if (!x_->press_escape_in(kWaitTitle))
            GTEST_SKIP() << "libX11 or libXtst is missing: no key can be pressed";
        ASSERT_TRUE(program_ends()) << "the program went on waiting after Esc";
        EXPECT_TRUE(WIFEXITED(status_) && WEXITSTATUS(status_) == 0) << "status " << status_ << "\n" << output();
    }   // the other program lets go and ends
    EXPECT_FALSE(app_test::held_for_others(data()));
    EXPECT_EQ(files_of(data()), before);
}

INSTANTIATE_TEST_SUITE_P(, WindowedWait, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "WithOpenbox" : "WithoutWindowManager";
                         });

} // namespace
