#pragma once
// Acts of another local user of the terminal (uid and gid 65534): a child process drops to
// that user and does one thing in the program folder, as a second user of the computer
// would. Only root can drop to another user: tests skip where the test does not run as root.
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>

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

} // namespace test_support
