#pragma once
// Acts of another local user of the terminal (uid and gid 65534): a child process drops to
// that user and does one thing in the program folder, as a second user of the computer
// would. Only root can drop to another user: tests skip where the test does not run as root.
#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>

namespace test_support {

inline constexpr uid_t kOtherUserId = 65534;

// Runs `act` in a child as the other user; its result (0 success, else an errno), or -1 when
// the child could not become that user or did not end normally.
inline int as_other_user(const std::function<int()>& act)
{
    const pid_t pid = ::fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(kOtherUserId) != 0 || ::setuid(kOtherUserId) != 0)
            ::_exit(255);
        ::_exit(act());
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) != 255 ? WEXITSTATUS(status) : -1;
}

// The other user renames a file of the folder; 0 or the errno of the refusal.
inline int rename_as_other_user(const std::filesystem::path& from, const std::filesystem::path& to)
{
    return as_other_user([&] { return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno; });
}

// The other user makes an empty file of their own (as `touch` does); 0 or the errno.
inline int plant_as_other_user(const std::filesystem::path& file)
{
    return as_other_user([&] {
        const int fd = ::creat(file.c_str(), 0644);
        if (fd < 0)
            return errno;
        ::close(fd);
        return 0;
    });
}

// A loop of the other user's that runs beside the test: `step` is done again and again in a
// child until the object ends (the child is killed and reaped). The constructor returns once
// the child runs as the other user and has done its first step, so the test goes on by that
// progress, never by time. The child is kept to one processor the test does not start on,
// where there are several (the scheduler may still move the test there).
class OtherUserLoop {
public:
    explicit OtherUserLoop(const std::function<void()>& step)
    {
        int ready[2];
        if (::pipe2(ready, O_CLOEXEC) != 0)
            return;
        const int here = ::sched_getcpu();
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            cpu_set_t allowed;
            CPU_ZERO(&allowed);
            if (::sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) > 1) {
                for (int cpu = CPU_SETSIZE - 1; cpu >= 0; --cpu) {
                    if (cpu != here && CPU_ISSET(cpu, &allowed)) {
                        cpu_set_t one;
                        CPU_ZERO(&one);
                        CPU_SET(cpu, &one);
                        ::sched_setaffinity(0, sizeof one, &one);
                        break;
                    }
                }
            }
            if (::setgroups(0, nullptr) != 0 || ::setgid(kOtherUserId) != 0 || ::setuid(kOtherUserId) != 0)
                ::_exit(255);
            step();
            const char started = 1;
            if (::write(ready[1], &started, 1) != 1)
                ::_exit(254);
            for (;;)
                step();
        }
        ::close(ready[1]);
        char started = 0;
        ssize_t got = 0;
        while ((got = ::read(ready[0], &started, 1)) < 0 && errno == EINTR) {
        }
        ::close(ready[0]);
        running_ = got == 1;
    }
    ~OtherUserLoop()
    {
        if (pid_ <= 0)
            return;
        ::kill(pid_, SIGKILL);
        while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    OtherUserLoop(const OtherUserLoop&) = delete;
    OtherUserLoop& operator=(const OtherUserLoop&) = delete;

    // Whether the loop runs (it did its first step as the other user).
    bool running() const { return running_; }

private:
    pid_t pid_ = -1;
    bool running_ = false;
};

// The other user's own file, made by that user, with the rights given; 0 or the errno.
inline int own_file_of_other_user(const std::filesystem::path& file, const std::string& bytes, mode_t rights)
{
    return as_other_user([&] {
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, rights);
        if (fd < 0)
            return errno;
        const bool written = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
        ::fchmod(fd, rights);
        ::close(fd);
        return written ? 0 : EIO;
    });
}

} // namespace test_support
