#pragma once
// Another program that holds a table for a moment: a child process opens it (exclusive or
// shared, and with a record of it locked where one is named), reports so through a pipe, and lets go of it only once it has seen the table
// tried and given up `tries` times. Every open of a table for writing ends with a close of
// the file, refused or not, and the holder watches those closes (inotify), so the moment
// it lets go follows the other side's progress, never a clock.
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "runtime/workarea.h"

namespace test_support {

class HeldUntilTried {
public:
    // `table` as rt::USE takes it, relative to the current folder. With `index`, the index file
    // of that name is built on `index_key` and held open with the table (as a list that orders
    // the table holds it).
    HeldUntilTried(const std::string& table, bool shared, int tries = 1, std::uint32_t record = 0,
                   const std::string& index = "", const std::string& index_key = "")
    {
        int up[2], down[2];
        if (::pipe(up) != 0 || ::pipe(down) != 0)
            throw std::runtime_error("pipe");
        child_ = ::fork();
        if (child_ == 0) {
            ::close(up[0]);
            ::close(down[1]);
            ::_exit(hold(table, shared, tries, record, index, index_key, up[1], down[0]));
        }
        ::close(up[1]);
        ::close(down[0]);
        report_ = up[0];
        stop_ = down[1];
        char held = '0';
        (void)!::read(report_, &held, 1);
        holding_ = held == '1';
    }
    ~HeldUntilTried()
    {
        let_go_now();
        ::close(report_);
        int status = 0;
        while (::waitpid(child_, &status, 0) < 0 && errno == EINTR) {
        }
    }
    HeldUntilTried(const HeldUntilTried&) = delete;
    HeldUntilTried& operator=(const HeldUntilTried&) = delete;

    bool holding() const { return holding_; }

    // Whether the holder let go only after the tries it waited for (and not because it was
    // told to stop). Asked after the other side's work, the holder stops waiting here; with
    // `ended`, the reading end of a pipe of another process that tries the table, it waits
    // for the tries until that process ends (closes its end).
    bool let_go_after_tries(int ended = -1)
    {
        if (answered_)
            return tried_;
        if (ended >= 0) {
            // Asked for nothing but its end, the other pipe wakes the poll only when it closes.
            pollfd fds[2] = {{report_, POLLIN, 0}, {ended, 0, 0}};
            while (::poll(fds, 2, -1) < 0 && errno == EINTR) {
            }
        }
        pollfd report{report_, POLLIN, 0};
        if (::poll(&report, 1, 0) == 0)
            let_go_now();   // no answer yet: the holder is told to stop waiting
        char how = '0';
        (void)!::read(report_, &how, 1);
        tried_ = how == 'T';
        answered_ = true;
        return tried_;
    }

    // Lets go now, without waiting for tries, and returns once the table is let go.
    void let_go() { let_go_after_tries(); }

private:
    static int hold(const std::string& table, bool shared, int tries, std::uint32_t record, const std::string& index,
                    const std::string& index_key, int report, int stop)
    {
        rt::UseOptions opt;
        opt.alias = "HELD";
        opt.shared = shared;
        const int watch = ::inotify_init1(IN_CLOEXEC);
        const bool held = rt::USE(table, opt) && (record == 0 || rt::DBRLOCK(record))
                          && (index.empty() || rt::INDEX_ON(index_key, index)) && watch >= 0
                          && ::inotify_add_watch(watch, rt::DBF().c_str(), IN_CLOSE_WRITE) >= 0;
        const char said = held ? '1' : '0';
        if (::write(report, &said, 1) != 1 || !held)
            return 1;
        int seen = 0;
        bool stopped = false;
        while (seen < tries && !stopped) {
            pollfd fds[2] = {{watch, POLLIN, 0}, {stop, POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0) {
                if (errno == EINTR)
                    continue;
                return 2;
            }
            if (fds[0].revents & POLLIN) {
                alignas(inotify_event) char events[4096];
                const ssize_t n = ::read(watch, events, sizeof events);
                for (ssize_t at = 0; at < n;) {
                    const auto* e = reinterpret_cast<const inotify_event*>(events + at);
                    seen += (e->mask & IN_CLOSE_WRITE) != 0;
                    at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
                }
            } else if (fds[1].revents) {
                stopped = true;
            }
        }
        rt::SELECT("HELD");
        rt::DBCLOSEAREA();   // only its own: the others are the test's, open before the fork
        const char how = seen >= tries ? 'T' : 'S';
        (void)!::write(report, &how, 1);
        char c;
        (void)!::read(stop, &c, 1);   // returns when the test closes its end
        return 0;
    }

    void let_go_now()
    {
        if (stop_ >= 0)
            ::close(stop_);
        stop_ = -1;
    }

    pid_t child_ = -1;
    int report_ = -1;
    int stop_ = -1;
    bool holding_ = false;
    bool answered_ = false;
    bool tried_ = false;
};

} // namespace test_support
