#include "app/folder_lock_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/osnovka/messages.h"
#include "runtime/error.h"
#include "runtime/file_rights.h"
#include "runtime/files.h"
#include "runtime/write_open.h"

namespace app {

namespace {

namespace fs = std::filesystem;

std::string with_reason(const std::string& text, int error)
{
    return text + " (" + std::strerror(error) + ")";
}

std::string lock_file_shown(const std::string& folder)
{
    return (fs::path(shown_folder(folder)) / kFolderLockName).string();
}

// The open of the lock file that stands in the folder opened as `folder_fd`; -1 with errno.
int open_existing(int folder_fd)
{
    const int fd = ::openat(folder_fd, kFolderLockName, O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    return fd;
}

// The lock file made in the folder opened as `folder_fd` (open_folder_to_write): written under
// a temporary name with its rights first, then given its name, so that no other program ever
// opens it before those rights are given, and a lock file another program made meanwhile is
// kept (never replaced under the locks held on it). False with the reason in `why`.
bool make_lock_file(int folder_fd, const std::string& folder, std::string& why)
{
    fs::path temp;
    const int fd = rt::make_temporary_in(folder_fd, fs::path(kFolderLockName), temp, 0600);
    if (fd < 0) {
        why = rt::last_error();
        return false;
    }
    rt::give_new_file_rights(fd, rt::new_file_rights_at(folder_fd, 0666, rt::NewFileUse::Shared));
    const std::string name = temp.filename().string();
    bool placed = ::linkat(folder_fd, name.c_str(), folder_fd, kFolderLockName, 0) == 0 || errno == EEXIST;
    if (!placed)   // a file system without second names: moved to the name, never over a file there
        placed = ::renameat2(folder_fd, name.c_str(), folder_fd, kFolderLockName, RENAME_NOREPLACE) == 0
                 || errno == EEXIST;
    const int error = errno;
    ::unlinkat(folder_fd, name.c_str(), 0);
    ::close(fd);
    if (!placed)
        why = with_reason("NE MOGU DA NAPRAVIM DATOTEKU ZA ZAKLJUČAVANJE: " + lock_file_shown(folder), error);
    return placed;
}

} // namespace

int open_folder_lock(const std::string& folder, std::string& why, bool create)
{
    const std::string dir = folder.empty() ? "." : folder;
    int folder_fd = ::open(dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder_fd < 0) {
        const int error = errno;
        why = with_reason("FOLDER PODATAKA NIJE DOSTUPAN: " + shown_folder(dir), error);
        errno = error;
        return -1;
    }
    int fd = open_existing(folder_fd);
    if (fd < 0 && errno == ENOENT && create) {
        // Made where the tables are made: the folder walked to without another user's link.
        ::close(folder_fd);
        folder_fd = rt::open_folder_to_write(dir);
        if (folder_fd < 0) {
            const int error = errno;
            why = rt::last_error().empty() ? with_reason("FOLDER PODATAKA NIJE DOSTUPAN: " + shown_folder(dir), error)
                                           : rt::last_error();
            errno = error;
            return -1;
        }
        if (!make_lock_file(folder_fd, dir, why)) {
            ::close(folder_fd);
            errno = ENOLCK;
            return -1;
        }
        fd = open_existing(folder_fd);
    }
    const int error = errno;
    ::close(folder_fd);
    if (fd < 0) {
        why = with_reason("DATOTEKA ZA ZAKLJUČAVANJE SE NE MOŽE OTVORITI ZA ČITANJE I PISANJE: " + lock_file_shown(dir),
                          error);
        errno = error;
    }
    return fd;
}

namespace {

struct flock lock_of(short type, FolderLockByte byte)
{
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = static_cast<off_t>(byte);
    fl.l_len = 1;
    fl.l_pid = 0;   // open-file-description locks want it 0
    return fl;
}

LockTry set_lock(int fd, FolderLockByte byte, bool exclusive, int command)
{
    for (;;) {
        struct flock fl = lock_of(exclusive ? F_WRLCK : F_RDLCK, byte);
        if (::fcntl(fd, command, &fl) == 0)
            return LockTry::Taken;
        if (errno == EINTR)
            continue;
        return errno == EAGAIN || errno == EACCES ? LockTry::Busy : LockTry::NoLocks;
    }
}

} // namespace

LockTry try_folder_lock(int fd, FolderLockByte byte, bool exclusive)
{
    return set_lock(fd, byte, exclusive, F_OFD_SETLK);
}

LockTry wait_folder_lock(int fd, FolderLockByte byte, bool exclusive)
{
    const LockTry got = set_lock(fd, byte, exclusive, F_OFD_SETLKW);
    return got == LockTry::Busy ? LockTry::NoLocks : got;
}

void unlock_folder_lock(int fd, FolderLockByte byte)
{
    struct flock fl = lock_of(F_UNLCK, byte);
    ::fcntl(fd, F_OFD_SETLK, &fl);
}

std::optional<bool> folder_lock_held_by_another(int fd, FolderLockByte byte)
{
    struct flock fl = lock_of(F_WRLCK, byte);
    if (::fcntl(fd, F_OFD_GETLK, &fl) != 0)
        return std::nullopt;
    return fl.l_type != F_UNLCK;
}

std::string shown_folder(const std::string& folder)
{
    std::error_code ec;
    fs::path p = fs::absolute(folder.empty() ? "." : folder, ec);
    if (ec)
        return folder;
    p = p.lexically_normal();
    if (!p.has_filename() && p != p.root_path())
        p = p.parent_path();   // "/data/2001/" as "/data/2001"
    return p.string();
}

void NO_FOLDER_LOCKS_BOX(const std::string& folder, const std::string& why)
{
    osnovka::C__GRESKA(std::string("FOLDER PODATAKA SE NE MOŽE ZAKLJUČATI:;") + shown_folder(folder) + ";" + why
                           + ";Programi na istom folderu podataka rade samo zaključani jedan prema drugom,"
                             ";pa se ovaj program završava, a podaci ostaju kakvi jesu.; ;"
                             "Deljeni folder mora da prenosi zaključavanje delova datoteke (byte-range)"
                             ";do svih računara: NFS sa lockd ili NFSv4, SMB sa uključenim zaključavanjem."
                             ";Svi korisnici moraju moći da čitaju i pišu datoteku "
                           + kFolderLockName + " u folderu podataka.",
                       "ZAKLJUČAVANJE NIJE MOGUĆE", "", "G3");
}

} // namespace app
