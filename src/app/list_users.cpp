#include "app/list_users.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "runtime/error.h"
#include "runtime/filelock.h"

namespace app {

namespace {

// This program's registration: the open of the folder that holds the lock, the folder's
// file and the list worked on.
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

int open_folder(const std::string& folder)
{
    return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// Whether the registration is on the folder open on fd.
bool registered_on(int fd)
{
    const Registration& r = registration();
    struct stat st {};
    return r.fd >= 0 && ::fstat(fd, &st) == 0 && st.st_dev == r.dev && st.st_ino == r.ino;
}

} // namespace

bool register_list_user(const std::string& list_uuid, const std::string& folder)
{
    const int fd = open_folder(folder);
    if (fd < 0) {
        rt::set_last_error("Folder podataka nije dostupan: " + folder + " (" + std::strerror(errno) + ")");
        return false;
    }
    Registration& r = registration();
    if (registered_on(fd)) {
        ::close(fd);
        r.list = list_uuid;
        return true;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !rt::lock_share(fd, false)) {
        rt::set_last_error("Radna lista nije zauzeta za ovaj program: " + folder + " (" + std::strerror(errno) + ")");
        ::close(fd);
        return false;
    }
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
        rt::unlock_share(r.fd);
        ::close(r.fd);
    }
    r = Registration{};
}

bool other_list_users(const std::string& folder)
{
    const int fd = open_folder(folder);
    if (fd < 0)
        return false;
    // Asked through this program's own registration, its own lock is no other user's.
    const bool others = rt::share_held_by_another(registered_on(fd) ? registration().fd : fd);
    ::close(fd);
    return others;
}

std::string own_list(const std::string& folder)
{
    const int fd = open_folder(folder);
    if (fd < 0)
        return "";
    const bool here = registered_on(fd);
    ::close(fd);
    return here ? registration().list : "";
}

} // namespace app
