#pragma once
// Another program holding a data folder's work lock (FolderWorkLock): a child process takes it,
// says so through a pipe, and lets go when told; and a look from another process at whether the
// lock is held. Both lock as any program on the folder does, from outside the program's code:
// a write lock on the first byte of the folder's lock file KUPON.LCK.
#include <cerrno>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace app_test {

// The work lock of `folder` taken on an open of its own, tried once: 1 taken, 0 held by
// another, -1 no lock file or no locks.
inline int try_work_lock(const std::string& folder)
{
    const std::string file = folder + "/KUPON.LCK";
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW, 0666);
    if (fd < 0)
        return -1;
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 1;
    if (::fcntl(fd, F_OFD_SETLK, &fl) == 0)
        return 1;
    return errno == EAGAIN || errno == EACCES ? 0 : -1;
}

// Another program holding the folder's lock: a child takes it, says so, and lets go when told.
class OtherHolder {
public:
    explicit OtherHolder(const std::string& folder)
    {
        int up[2], down[2];
        if (::pipe(up) != 0 || ::pipe(down) != 0)
            return;
        child_ = ::fork();
        if (child_ == 0) {
            ::close(up[0]);
            ::close(down[1]);
            const char held = try_work_lock(folder) == 1 ? '1' : '0';
            (void)!::write(up[1], &held, 1);
            char go = 0;
            (void)!::read(down[0], &go, 1);
            ::_exit(0);
        }
        ::close(up[1]);
        ::close(down[0]);
        tell_ = down[1];
        char held = '0';
        (void)!::read(up[0], &held, 1);
        ::close(up[0]);
        holding_ = held == '1';
    }
    ~OtherHolder()
    {
        let_go();
        if (child_ > 0)
            ::waitpid(child_, nullptr, 0);
    }
    OtherHolder(const OtherHolder&) = delete;
    OtherHolder& operator=(const OtherHolder&) = delete;
    bool holding() const { return holding_; }
    // Told by a byte, not by the pipe's end: a child forked meanwhile holds the pipe open too.
    void let_go()
    {
        if (tell_ >= 0) {
            (void)!::write(tell_, "x", 1);
            ::close(tell_);
            tell_ = -1;
        }
    }

private:
    pid_t child_ = -1;
    int tell_ = -1;
    bool holding_ = false;
};

// Whether another process finds the folder's lock held now.
inline bool held_for_others(const std::filesystem::path& folder)
{
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(try_work_lock(folder.string()) == 0 ? 1 : 0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 1;
}

} // namespace app_test
