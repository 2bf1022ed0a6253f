#include "runtime/filelock.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "runtime/busy_wait.h"

namespace rt {

namespace {

// Far past any real data: a table of 1,000,000,000 bytes still ends before them.
constexpr off_t SHARE_BYTE = 0x7FFFFFF0;
constexpr off_t APPEND_BYTE = 0x7FFFFFF1;
constexpr off_t RECORD_BASE = 1000000000;

// A lock of one byte at start; open-file-description locks want l_pid 0.
struct flock one_byte(short type, off_t start)
{
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = start;
    fl.l_len = 1;
    fl.l_pid = 0;
    return fl;
}

bool set_lock(int fd, short type, off_t start, int command = F_OFD_SETLK)
{
    for (;;) {
        struct flock fl = one_byte(type, start);
        if (fcntl(fd, command, &fl) == 0)
            return true;
        if (errno != EINTR)
            return false;
    }
}

bool busy_error(int error) { return error == EAGAIN || error == EACCES; }

// Whether a regular file stands at the name itself (a link there is not followed): only such a
// file is ever opened to ask for or take its locks, so a FIFO or a device at the name is never
// opened (an open would wake a program waiting at the other end of a FIFO).
bool regular_at(const std::filesystem::path& p)
{
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The open of the regular file at p for asking its locks; -1 for anything else. Nothing that
// stands there by the time it is opened stalls the open.
int open_to_ask(const std::filesystem::path& p)
{
    if (!regular_at(p))
        return -1;
    const int fd = ::open(p.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat st {};
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

bool file_is_held(const std::filesystem::path& p)
{
    // Only a table or index file is held: a link at the name is not followed, and nothing
    // there is waited on.
    const int fd = open_to_ask(p);
    if (fd < 0)
        return false;
    const bool held = share_held_by_another(fd);
    ::close(fd);
    return held;
}

bool file_held_exclusive(const std::filesystem::path& p)
{
    const int fd = open_to_ask(p);
    if (fd < 0)
        return false;
    // A read lock is in the way of a write lock only.
    struct flock fl = one_byte(F_RDLCK, SHARE_BYTE);
    const bool held = fcntl(fd, F_OFD_GETLK, &fl) == 0 && fl.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

int hold_file(const std::filesystem::path& p, bool& busy)
{
    busy = false;
    // Opened for writing only to take the lock, nothing is written. A link or anything but a
    // regular file at the name is not held (the caller renames or removes the name itself).
    if (!regular_at(p))
        return -1;
    const int fd = ::open(p.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        busy = file_is_held(p);
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    if (!lock_share(fd, true)) {
        ::close(fd);
        busy = true;
        return -1;
    }
    return fd;
}

bool names_file(const std::filesystem::path& p, int fd)
{
    struct stat named {}, open {};
    return ::stat(p.c_str(), &named) == 0 && ::fstat(fd, &open) == 0 && named.st_dev == open.st_dev &&
           named.st_ino == open.st_ino;
}

bool lock_share(int fd, bool exclusive) { return set_lock(fd, exclusive ? F_WRLCK : F_RDLCK, SHARE_BYTE); }
void unlock_share(int fd) { set_lock(fd, F_UNLCK, SHARE_BYTE); }

bool share_held_by_another(int fd)
{
    struct flock fl = one_byte(F_WRLCK, SHARE_BYTE);
    return fcntl(fd, F_OFD_GETLK, &fl) == 0 && fl.l_type != F_UNLCK;
}
bool lock_append(int fd) { return set_lock(fd, F_WRLCK, APPEND_BYTE); }
bool lock_append_shared(int fd) { return set_lock(fd, F_RDLCK, APPEND_BYTE); }
void unlock_append(int fd) { set_lock(fd, F_UNLCK, APPEND_BYTE); }

bool lock_record(int fd, std::uint32_t recno, bool write_lock)
{
    return set_lock(fd, write_lock ? F_WRLCK : F_RDLCK, RECORD_BASE + static_cast<off_t>(recno));
}

void unlock_record(int fd, std::uint32_t recno) { set_lock(fd, F_UNLCK, RECORD_BASE + static_cast<off_t>(recno)); }

bool lock_records(int fd, std::uint32_t first, std::uint32_t count)
{
    struct flock fl = one_byte(F_WRLCK, RECORD_BASE + static_cast<off_t>(first));
    fl.l_len = static_cast<off_t>(count);
    return fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

bool lock_refused_by_system()
{
    return !busy_error(errno);
}

std::string locks_refused(int error)
{
    return std::string(kLocksRefused) + " (" + std::strerror(error) + ")";
}

ByteLock take_quietly(const std::function<bool()>& take)
{
    int refused = 0;
    const bool ended = wait_quietly([&] {
        if (take())
            return true;
        if (lock_refused_by_system())
            refused = errno;
        return refused != 0;
    });
    if (refused != 0) {
        errno = refused;
        return ByteLock::NoLocks;
    }
    return ended ? ByteLock::Taken : ByteLock::Busy;
}

ByteLock lock_byte(int fd, off_t byte, bool exclusive, bool wait)
{
    if (set_lock(fd, exclusive ? F_WRLCK : F_RDLCK, byte, wait ? F_OFD_SETLKW : F_OFD_SETLK))
        return ByteLock::Taken;
    // A wait that ends without the lock was refused, whatever errno says.
    return !wait && busy_error(errno) ? ByteLock::Busy : ByteLock::NoLocks;
}

void unlock_byte(int fd, off_t byte) { set_lock(fd, F_UNLCK, byte); }

int byte_held_by_another(int fd, off_t byte)
{
    struct flock fl = one_byte(F_WRLCK, byte);
    if (fcntl(fd, F_OFD_GETLK, &fl) != 0)
        return -1;
    return fl.l_type != F_UNLCK ? 1 : 0;
}

void unlock_all(int fd)
{
    struct flock fl = one_byte(F_UNLCK, 0);
    fl.l_len = 0;   // to the end of every offset
    fcntl(fd, F_OFD_SETLK, &fl);
}

} // namespace rt
