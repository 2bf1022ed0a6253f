#pragma once
// A stand-in for Debian's on-screen keyboard "onboard", written into a test's folder and
// named in the library's settings. Started while no stand-in of its own runs, it is the
// keyboard: it tells its process number and arguments through one pipe (report), then
// waits on another until the test ends it (end). Started while one runs, it does what
// onboard does then: it shows the running one, which it writes as a line "again",
// its number and arguments into a file (shown_again), and ends at once. Whether the code
// under test has ended a keyboard it started (hidden it) is told by ended; a keyboard
// moved to another place is ended and reports anew.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <cerrno>

#include <sys/stat.h>
#include <sys/wait.h>

#include "app/keyboard.h"
#include "platform/osnovka/input.h"
#include "platform/osnovka/ini.h"
#include "platform/osnovka/settings.h"

namespace app_test {

class KeyboardStandIn {
public:
    struct Report {
        int pid = 0;
        std::string args;   // as one line: "-x 0 -y 494 -s 1366x246"
    };

    explicit KeyboardStandIn(const std::filesystem::path& folder)
        : program_(folder / "onboard"), said_(folder / "keyboard-says"), waits_(folder / "keyboard-waits"),
          log_(folder / "keyboard-shown-again"), runs_(folder / "keyboard-runs")
    {
        EXPECT_EQ(::mkfifo(said_.c_str(), 0600), 0);
        EXPECT_EQ(::mkfifo(waits_.c_str(), 0600), 0);
        std::ofstream(program_) << "#!/bin/sh\n"
                                << "if [ -s '" << runs_.string() << "' ] && kill -0 \"$(cat '" << runs_.string()
                                << "')\" 2>/dev/null; then\n"
                                << "  echo \"again $$ $*\" >> '" << log_.string() << "'\n"
                                << "  exit 0\n"
                                << "fi\n"
                                << "echo $$ > '" << runs_.string() << "'\n"
                                << "echo \"$$ $*\" > '" << said_.string() << "'\n"
                                << "read line < '" << waits_.string() << "'\n"
                                << "exit 0\n";
        std::filesystem::permissions(program_, std::filesystem::perms::owner_all);
        std::string error;
        EXPECT_TRUE(osnovka::ini_put(osnovka::OSNOVKA_INI(), "SISTEM", "tastatura", program_.string(), error))
            << error;
    }

    const std::filesystem::path& program() const { return program_; }

    // What the keyboard that came up says; waits until it does.
    Report report() const
    {
        Report r;
        std::ifstream in(said_);   // opens once the stand-in writes
        in >> r.pid;
        std::getline(in >> std::ws, r.args);
        return r;
    }

    // Ends the keyboard `pid` of this process (started by it or by the code under test)
    // and reaps it.
    void end(int pid) const
    {
        std::ofstream(waits_) << "end\n";   // the stand-in reads it and ends
        EXPECT_EQ(::waitpid(pid, nullptr, 0), pid);
    }

    // Has the keyboard end on its own, as its own Quit does; its reaping is left to the
    // code under test, which started it.
    void quit() const { std::ofstream(waits_) << "end\n"; }

    // Whether the keyboard `pid`, a child of this process, has ended: the code under test
    // ended and reaped it, or it ended and is reaped here. It does not wait.
    static bool ended(int pid)
    {
        const pid_t reaped = ::waitpid(pid, nullptr, WNOHANG);
        return reaped == pid || (reaped < 0 && errno == ECHILD);
    }

    // Ends the keyboard `pid` unless it has ended already.
    void end_if_running(int pid) const
    {
        if (!ended(pid))
            end(pid);
    }

    // The lines of the starts that showed the running keyboard.
    std::vector<std::string> shown_again() const
    {
        std::vector<std::string> lines;
        std::ifstream in(log_);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

private:
    std::filesystem::path program_, said_, waits_, log_, runs_;
};

// While it lives, the TASTATURA of the boxes starts the keyboard as the programs do,
// waiting `wait_ms` for a keyboard that ends at once.
struct BoxesStartTheKeyboard {
    explicit BoxesStartTheKeyboard(int wait_ms = 0)
    {
        osnovka::set_keyboard_start([wait_ms] { app::start_keyboard(wait_ms); });
    }
    ~BoxesStartTheKeyboard() { osnovka::set_keyboard_start({}); }
    BoxesStartTheKeyboard(const BoxesStartTheKeyboard&) = delete;
    BoxesStartTheKeyboard& operator=(const BoxesStartTheKeyboard&) = delete;
};

} // namespace app_test
