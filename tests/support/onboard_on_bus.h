#pragma once
// A session message bus of the test's own, and a stand-in for Debian's on-screen keyboard
// "onboard" that stands on it as onboard does.
//
// PrivateSessionBus runs dbus-daemon with a session configuration in a folder of its own and
// names it in the environment (DBUS_SESSION_BUS_ADDRESS) while it lives (unless it is the bus
// of another session, which the environment does not name). Its services folder
// holds an activation file for onboard's bus name, as Debian's onboard package installs one:
// a call to that name while nobody holds it has the bus start the service. The service here
// only writes a line (its number and the DBUS_STARTER_ADDRESS the bus gave it) and ends, so
// started_by_bus() tells every keyboard the bus started.
//
// OnboardOnBus is the keyboard named in the library's settings: a python script (GLib's D-Bus)
// that, started while nobody holds onboard's bus name on its session bus, holds it, serves the
// Visible property of onboard's keyboard object (false once hide() is called), then writes its
// number and arguments as a line of a file (report, came) and waits on a pipe until the test
// ends it (end). Started while another holds the name, it does what onboard does then: it
// shows that one by a call to onboard's name (which has the bus start one where the name has
// gone meanwhile), writes "again", its number and arguments into a file and ends. Started on
// the bus of another session (start_in_another_session), it is the keyboard of that session,
// on another display: the same program, running, that no name on this session's bus stands
// for.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/osnovka/ini.h"
#include "platform/osnovka/settings.h"
#include "support/keyboard_stand_in.h"
#include "support/scoped_env.h"

namespace test_support {

class PrivateSessionBus {
public:
    // `named`: the environment names it while it lives; the bus of another session is not.
    explicit PrivateSessionBus(bool named = true)
    {
        // A socket's path is short: the folder is made right under /tmp.
        char folder[] = "/tmp/kupon-bus-XXXXXX";
        if (!::mkdtemp(folder)) {
            ADD_FAILURE() << "no folder for the bus: " << std::strerror(errno);
            return;
        }
        folder_ = folder;
        std::filesystem::create_directories(folder_ / "services");
        const std::filesystem::path started = folder_ / "started-by-bus";
        const std::filesystem::path service = folder_ / "service.sh";
        std::ofstream(service) << "#!/bin/sh\necho \"$$ $DBUS_STARTER_ADDRESS\" >> '" << started.string() << "'\n";
        std::filesystem::permissions(service, std::filesystem::perms::owner_all);
        std::ofstream(folder_ / "services" / "org.onboard.Onboard.service")
            << "[D-BUS Service]\nName=org.onboard.Onboard\nExec=" << service.string() << "\n";
        std::ofstream(folder_ / "session.conf")
            << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
            << " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
            << "<busconfig>\n  <type>session</type>\n"
            << "  <listen>unix:path=" << (folder_ / "bus").string() << "</listen>\n"
            << "  <servicedir>" << (folder_ / "services").string() << "</servicedir>\n"
            << "  <policy context=\"default\">\n    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
            << "    <allow eavesdrop=\"true\"/>\n    <allow own=\"*\"/>\n  </policy>\n</busconfig>\n";
        int out[2];
        if (::pipe(out) != 0)
            return;
        const std::string config = "--config-file=" + (folder_ / "session.conf").string();
        const std::string print = "--print-address=" + std::to_string(out[1]);
        const std::string log = (folder_ / "daemon.log").string();
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(out[0]);
            const int said = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            if (said >= 0)
                ::dup2(said, STDERR_FILENO);
            ::execlp("dbus-daemon", "dbus-daemon", config.c_str(), "--nofork", "--nopidfile", print.c_str(),
                     static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(out[1]);
        // The daemon prints its address once it takes connections.
        char c = 0;
        for (ssize_t n; (n = ::read(out[0], &c, 1)) != 0 && c != '\n';)
            if (n > 0)
                address_ += c;
            else if (errno != EINTR)
                break;
        ::close(out[0]);
        if (address_.empty() || !named)
            return;
        named_ = true;
        if (const char* before = std::getenv("DBUS_SESSION_BUS_ADDRESS"))
            before_ = before;
        had_ = std::getenv("DBUS_SESSION_BUS_ADDRESS") != nullptr;
        ::setenv("DBUS_SESSION_BUS_ADDRESS", address_.c_str(), 1);
    }
    ~PrivateSessionBus()
    {
        if (named_) {
            if (had_)
                ::setenv("DBUS_SESSION_BUS_ADDRESS", before_.c_str(), 1);
            else
                ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
        }
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
        std::error_code ec;
        if (!folder_.empty())
            std::filesystem::remove_all(folder_, ec);
    }
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    // Whether the bus runs (dbus-daemon is there) and the environment names it.
    bool up() const { return !address_.empty(); }
    const std::string& address() const { return address_; }
    // A folder whose "bus" is its socket: where a bus is found without the environment naming
    // it ($XDG_RUNTIME_DIR/bus).
    const std::filesystem::path& runtime_folder() const { return folder_; }

    // A line for each keyboard the bus started: its number and DBUS_STARTER_ADDRESS.
    std::vector<std::string> started_by_bus() const
    {
        std::vector<std::string> lines;
        std::ifstream in(folder_ / "started-by-bus");
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

private:
    std::filesystem::path folder_;
    pid_t pid_ = -1;
    std::string address_, before_;
    bool had_ = false;
    bool named_ = false;
};

class OnboardOnBus {
public:
    struct Report {
        int pid = 0;
        std::string args;   // as one line: "-x 0 -y 494 -s 1366x246"
    };

    // In `folder`; named in the library's settings where `named` (else the test names it, or
    // starts it itself as a keyboard started elsewhere).
    explicit OnboardOnBus(const std::filesystem::path& folder, bool named = true)
        : program_(folder / "onboard"), said_(folder / "keyboard-came"), waits_(folder / "keyboard-waits"),
          log_(folder / "keyboard-shown-again"), hidden_(folder / "keyboard-hidden")
    {
        EXPECT_EQ(::mkfifo(waits_.c_str(), 0600), 0);
        std::ofstream(program_)
            << "#!/usr/bin/python3\n"
            << "import os, sys, threading\n"
            << "from gi.repository import Gio, GLib\n"
            << "said, waits = '" << said_.string() << "', '" << waits_.string() << "'\n"
            << "hidden, again = '" << hidden_.string() << "', '" << log_.string() << "'\n"
            << "args = ' '.join(sys.argv[1:])\n"
            << "bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)\n"
            << "def call(dest, path, iface, method, params):\n"
            << "    return bus.call_sync(dest, path, iface, method, params, None, Gio.DBusCallFlags.NONE, -1, None)\n"
            << "name = GLib.Variant('(s)', ('org.onboard.Onboard',))\n"
            << "if call('org.freedesktop.DBus', '/org/freedesktop/DBus', 'org.freedesktop.DBus', 'NameHasOwner',\n"
            << "        name).unpack()[0]:\n"
            << "    # As onboard: the one that holds the name is shown, asked by the name.\n"
            << "    call('org.onboard.Onboard', '/org/onboard/Onboard/Keyboard', 'org.onboard.Onboard.Keyboard', 'Show',\n"
            << "         None)\n"
            << "    open(again, 'a').write('again %d %s\\n' % (os.getpid(), args))\n"
            << "    sys.exit(0)\n"
            << "node = Gio.DBusNodeInfo.new_for_xml(\"<node><interface name='org.onboard.Onboard.Keyboard'>\"\n"
            << "    \"<method name='Show'/><method name='Hide'/>\"\n"
            << "    \"<property name='Visible' type='b' access='read'/></interface></node>\")\n"
            << "bus.register_object('/org/onboard/Onboard/Keyboard', node.interfaces[0],\n"
            << "    lambda c, s, p, i, m, a, inv: inv.return_value(None),\n"
            << "    lambda c, s, p, i, name: GLib.Variant('b', not os.path.exists(hidden)), None)\n"
            << "# The name where nobody holds it (4: do not queue), as the one keyboard on the bus.\n"
            << "call('org.freedesktop.DBus', '/org/freedesktop/DBus', 'org.freedesktop.DBus', 'RequestName',\n"
            << "     GLib.Variant('(su)', ('org.onboard.Onboard', 4)))\n"
            << "open(said, 'a').write('%d %s\\n' % (os.getpid(), args))\n"
            << "loop = GLib.MainLoop()\n"
            << "def wait():\n"
            << "    open(waits).read()\n"
            << "    GLib.idle_add(loop.quit)\n"
            << "threading.Thread(target=wait, daemon=True).start()\n"
            << "loop.run()\n";
        std::filesystem::permissions(program_, std::filesystem::perms::owner_all);
        if (!named)
            return;
        std::string error;
        EXPECT_TRUE(osnovka::ini_put(osnovka::OSNOVKA_INI(), "SISTEM", "tastatura", program_.string(), error))
            << error;
    }

    const std::filesystem::path& program() const { return program_; }

    // What the next keyboard that came up says, once it stands on the bus (or found the name
    // held); waits until it does.
    Report report() const
    {
        // Long past any start's time, a keyboard that does not come fails the test (not a
        // measure of its speed: it only keeps a failing test from hanging).
        for (int waited = 0; waited < 120 * 200; ++waited) {
            const std::vector<Report> all = came();
            if (all.size() > read_)
                return all[read_++];
            ::usleep(5000);
        }
        ADD_FAILURE() << "no keyboard came";
        return {};
    }

    // Every keyboard that came up so far, in order.
    std::vector<Report> came() const
    {
        std::vector<Report> all;
        std::ifstream in(said_);
        for (std::string line; std::getline(in, line);) {
            if (in.eof())
                break;   // a line being written
            Report r;
            const std::size_t space = line.find(' ');
            r.pid = std::atoi(line.substr(0, space).c_str());
            r.args = space == std::string::npos ? "" : line.substr(space + 1);
            all.push_back(r);
        }
        return all;
    }

    // The same program started as the keyboard of another session, on that session's bus
    // (`other`, not named in the environment) and with no display of this one: what it says
    // once it holds onboard's name there. It runs until end_in_another_session.
    Report start_in_another_session(const PrivateSessionBus& other) const
    {
        const pid_t pid = ::fork();
        if (pid == 0) {
            // It ends with the test should the test end first, and writes nothing of its own.
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
            if (null >= 0) {
                ::dup2(null, STDOUT_FILENO);
                ::dup2(null, STDERR_FILENO);
            }
            ::setenv("DBUS_SESSION_BUS_ADDRESS", other.address().c_str(), 1);
            ::unsetenv("DISPLAY");
            ::execl(program_.c_str(), program_.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        EXPECT_GT(pid, 0);
        const Report r = report();
        EXPECT_EQ(r.pid, pid) << "another keyboard came first";
        return r;
    }
    static void end_in_another_session(int pid)
    {
        ::kill(pid, SIGTERM);
        EXPECT_EQ(::waitpid(pid, nullptr, 0), pid);
    }

    // Whether the keyboard `pid`, a child of this process, runs: it has not ended (it is not
    // reaped here).
    static bool runs(int pid)
    {
        siginfo_t info{};
        return ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
    }

    // Its own × hides it: it runs on, and its bus says it is not visible.
    void hide() const { std::ofstream(hidden_) << "hidden\n"; }
    // Shown again: its bus says it is visible.
    void show() const
    {
        std::error_code ec;
        std::filesystem::remove(hidden_, ec);
    }

    // Ends the keyboard `pid` of this process (started by it or by the code under test)
    // and reaps it.
    void end(int pid) const
    {
        std::ofstream(waits_) << "end\n";   // the stand-in reads it and ends
        EXPECT_EQ(::waitpid(pid, nullptr, 0), pid);
    }

    // Ends the keyboard `pid` unless it has ended already (KeyboardStandIn::ended).
    void end_if_running(int pid) const
    {
        if (!app_test::KeyboardStandIn::ended(pid))
            end(pid);
    }

private:
    std::filesystem::path program_, said_, waits_, log_, hidden_;
    mutable std::size_t read_ = 0;
};

} // namespace test_support
