#pragma once
// Work that must never wait on what stands at a name (a FIFO, a device) run in a forked child,
// whose answer comes back through a pipe: a child that does not answer within a generous
// limit is killed and counted as hung, so a fault fails the test instead of hanging it. The
// limit only ever decides a failure; nothing passes by its timing.
#include <optional>
#include <string>
#include <functional>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace test_support {

// The text `work` returns in the child; nullopt when the child hung past `seconds` or died
// without an answer.
inline std::optional<std::string> answer_in_child(const std::function<std::string()>& work, int seconds = 120)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return std::nullopt;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        std::string text;
        try {
            text = work();
        } catch (...) {
            text = "exception";
        }
        std::size_t done = 0;
        while (done < text.size()) {
            const ssize_t n = ::write(fds[1], text.data() + done, text.size() - done);
            if (n <= 0)
                ::_exit(3);
            done += static_cast<std::size_t>(n);
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string text;
    bool ended = false;
    for (;;) {
        pollfd p{fds[0], POLLIN, 0};
        const int ready = ::poll(&p, 1, seconds * 1000);
        if (ready < 0)
            continue;   // a signal: asked again
        if (ready == 0)
            break;      // hung
        char buf[4096];
        const ssize_t n = ::read(fds[0], buf, sizeof buf);
        if (n <= 0) {
            ended = true;
            break;
        }
        text.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    if (!ended)
        ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!ended || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return text;
}

} // namespace test_support
