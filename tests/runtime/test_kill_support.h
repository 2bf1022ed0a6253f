#pragma once
// A writer in a forked child killed at a point of its own progress, never on a clock: the
// child reports each finished step through a pipe; the parent waits for a chosen number of
// steps, spins a chosen number of times of its own (so the kill lands at varied points of
// the next step, whatever the machine's load) and kills it.
#include <atomic>
#include <csignal>
#include <cstdint>
#include <functional>

#include <sys/wait.h>
#include <unistd.h>

namespace kill_test {

struct Killed {
    std::uint32_t steps = 0;   // the last step the child reported
    bool by_signal = false;    // false: the child ended on its own (code in exit_code)
    int exit_code = 0;
};

// work runs in the child and calls report(k) after its k-th step; it should never return
// (a return or an exception ends the child with code 5).
inline Killed kill_after(std::uint32_t target, unsigned spins,
                         const std::function<void(const std::function<void(std::uint32_t)>&)>& work)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        try {
            work([&](std::uint32_t k) {
                if (::write(fds[1], &k, sizeof k) != sizeof k)
                    ::_exit(4);
            });
        } catch (...) {
        }
        ::_exit(5);
    }
    ::close(fds[1]);
    Killed r;
    std::uint32_t v = 0;
    while (r.steps < target && ::read(fds[0], &v, sizeof v) == sizeof v)
        r.steps = v;
    for (std::atomic<unsigned> spin{0}; spin.fetch_add(1, std::memory_order_relaxed) < spins;) {
    }
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    while (::read(fds[0], &v, sizeof v) == sizeof v)
        r.steps = v;
    ::close(fds[0]);
    r.by_signal = WIFSIGNALED(status);
    r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 0;
    return r;
}

} // namespace kill_test
