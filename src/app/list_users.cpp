#include "app/list_users.h"

#include <cerrno>
#include <cstring>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

#include "app/folder_lock_file.h"
#include "runtime/error.h"

namespace app {

namespace {

// This program's registration: the open of the folder's lock file that holds the read lock,
// the folder's file and the list worked on.
struct Registration {
    int fd = -1;
    dev_t dev = 0;
    ino_t ino = 0;
    std::string list;
};

Registration& registration()
{
    static Registration r;
    return r;
}

// The folder's file (a link to it is followed); false with errno.
bool folder_file(const std::string& folder, struct stat& st)
{
    return ::stat(folder.empty() ? "." : folder.c_str(), &st) == 0;
}

bool registered_on(const struct stat& folder)
{
    const Registration& r = registration();
    return r.fd >= 0 && folder.st_dev == r.dev && folder.st_ino == r.ino;
}

// The registration taken on the open `fd` of the lock file of `folder`: the read lock on the
// users byte, on the file still at the lock file's name (one removed or replaced meanwhile is
// left, and the registration taken on the file there now). -1 with the reason in
// rt::last_error().
int take_registration(const std::string& folder)
{
    for (int round = 0; round < 100; ++round) {
        std::string why;
        const int fd = open_folder_lock(folder, why);
        if (fd < 0) {
            rt::set_last_error("Radna lista nije zauzeta za ovaj program: " + why);
            return -1;
        }
        if (try_folder_lock(fd, FolderLockByte::Users, false) != LockTry::Taken) {
            rt::set_last_error("Radna lista nije zauzeta za ovaj program: " + shown_folder(folder)
                               + " (zaključavanje odbijeno: " + std::strerror(errno) + ")");
            ::close(fd);
            return -1;
        }
        if (lock_file_at_name(fd, folder))
            return fd;
        ::close(fd);
    }
    rt::set_last_error("Radna lista nije zauzeta za ovaj program: datoteka " + std::string(kFolderLockName) + " u "
                       + shown_folder(folder) + " se stalno menja");
    return -1;
}

// Whether this program's registration on `folder` holds the file at the lock file's name. A
// lock file removed or replaced since (a clean-up of lock files, a restore) no longer counts
// it: the registration is taken again on the file there now. False when it was not (others
// who registered on the old file cannot be asked either).
bool registration_at_name(const std::string& folder)
{
    Registration& r = registration();
    if (lock_file_at_name(r.fd, folder))
        return true;
    const int fd = take_registration(folder);
    if (fd >= 0) {
        unlock_folder_lock(r.fd, FolderLockByte::Users);
        ::close(r.fd);
        r.fd = fd;
    }
    return false;
}

} // namespace

bool register_list_user(const std::string& list_uuid, const std::string& folder)
{
    struct stat st {};
    if (!folder_file(folder, st)) {
        rt::set_last_error("Folder podataka nije dostupan: " + folder + " (" + std::strerror(errno) + ")");
        return false;
    }
    Registration& r = registration();
    if (registered_on(st)) {
        registration_at_name(folder);
        r.list = list_uuid;
        return true;
    }
    const int fd = take_registration(folder);
    if (fd < 0)
        return false;
    drop_list_user();
    r.fd = fd;
    r.dev = st.st_dev;
    r.ino = st.st_ino;
    r.list = list_uuid;
    return true;
}

void drop_list_user()
{
    Registration& r = registration();
    if (r.fd >= 0) {
        // A child forked after the registration shares this open: the lock is dropped
        // for both, not only by closing it.
        unlock_folder_lock(r.fd, FolderLockByte::Users);
        ::close(r.fd);
    }
    r = Registration{};
}

bool other_list_users(const std::string& folder)
{
    struct stat st {};
    if (!folder_file(folder, st))
        return true;
    // Asked through this program's own registration, its own lock is no other user's; else
    // through an open of its own. A registration whose file was replaced is taken again, and
    // the others are counted present this time: who registered on the old file is not known.
    if (registered_on(st))
        return !registration_at_name(folder)
               || folder_lock_held_by_another(registration().fd, FolderLockByte::Users).value_or(true);
    std::string why;
    const int fd = open_folder_lock(folder, why, false);
    if (fd < 0)
        return errno != ENOENT;   // no lock file: nobody has ever registered here
    const std::optional<bool> others = folder_lock_held_by_another(fd, FolderLockByte::Users);
    ::close(fd);
    return others.value_or(true);
}

std::string own_list(const std::string& folder)
{
    struct stat st {};
    return folder_file(folder, st) && registered_on(st) ? registration().list : "";
}

} // namespace app
