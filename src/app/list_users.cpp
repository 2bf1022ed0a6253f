#include "app/list_users.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <mutex>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/folder_lock_file.h"
#include "runtime/error.h"
#include "runtime/timing_setting.h"

namespace app {

namespace {

// This program's registration: the open of the folder's lock file that holds the read lock,
// the folder (its file, and an open of it for the look from the watch) and the list worked on.
struct Registration {
    int fd = -1;
    int folder_fd = -1;
    dev_t dev = 0;
    ino_t ino = 0;
    std::string list;
};

// The registration with the thread that keeps it on the file at the lock file's name while
// the program does anything else (idles in a window, waits for a box, works). Every use of the
// registration holds `m`; the thread holds it only for its look and never waits for anything
// else meanwhile (no lock of the folder, no box).
struct Registered {
    std::mutex m;
    std::condition_variable wake;
    Registration r;
    std::thread* watch = nullptr;
    pid_t owner = 0;   // the process the watch runs in
    bool stop = false;

    Registered();
    ~Registered();   // at the program's end: the watch ends first
};

Registered& registered()
{
    static Registered g;
    return g;
}

// A child forked while the watch looks gets the registration's lock free; the watch itself is
// not in the child (no thread is), and is left to its parent.
void before_fork() { registered().m.lock(); }
void after_fork_in_parent() { registered().m.unlock(); }
void after_fork_in_child()
{
    Registered& g = registered();
    g.watch = nullptr;   // the parent's thread: nothing of it runs here
    g.m.unlock();
}

Registered::Registered() { ::pthread_atfork(before_fork, after_fork_in_parent, after_fork_in_child); }

void stop_watch(Registered& g, std::unique_lock<std::mutex>& lock)
{
    if (!g.watch)
        return;
    if (g.owner != ::getpid()) {
        g.watch = nullptr;   // a forked child's copy of its parent's thread
        return;
    }
    g.stop = true;
    g.wake.notify_all();
    std::thread* watch = g.watch;
    g.watch = nullptr;
    lock.unlock();
    watch->join();
    delete watch;
    lock.lock();
    g.stop = false;
}

Registered::~Registered()
{
    std::unique_lock lock(m);
    stop_watch(*this, lock);
}

// Whether the lock file open on `fd` is the file at the lock file's name in the folder open
// as `folder_fd` (the name's link not followed).
bool at_name(int fd, int folder_fd)
{
    struct stat open {}, named {};
    return ::fstat(fd, &open) == 0 && ::fstatat(folder_fd, kFolderLockName, &named, AT_SYMLINK_NOFOLLOW) == 0
           && open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

// The watch's look, `m` held: a registration whose lock file was removed or replaced is taken
// again on the lock file at the name, where another program's start sees it. Where none
// stands there yet, the next look tries again (a start that makes it makes it as one made anew
// beside the tickets of the working list, see lock_file_made_anew_lately).
void keep_at_name(Registration& r)
{
    if (r.fd < 0 || r.folder_fd < 0 || at_name(r.fd, r.folder_fd))
        return;
    const int fd = open_folder_lock_at(r.folder_fd);
    if (fd < 0)
        return;
    if (try_folder_lock(fd, FolderLockByte::Users, false) != LockTry::Taken || !at_name(fd, r.folder_fd)) {
        ::close(fd);
        return;
    }
    unlock_folder_lock(r.fd, FolderLockByte::Users);
    ::close(r.fd);
    r.fd = fd;
}

void watch_registration(std::chrono::milliseconds period)
{
    Registered& g = registered();
    std::unique_lock lock(g.m);
    while (!g.wake.wait_for(lock, period, [&g] { return g.stop; }))
        keep_at_name(g.r);
}

// The watch started for this program's registration, `m` held (once per process).
void start_watch(Registered& g)
{
    if (g.watch && g.owner == ::getpid())
        return;
    g.stop = false;
    g.owner = ::getpid();
    g.watch = new std::thread(watch_registration, registration_check_period());
}

// The folder's file (a link to it is followed); false with errno.
bool folder_file(const std::string& folder, struct stat& st)
{
    return ::stat(folder.empty() ? "." : folder.c_str(), &st) == 0;
}

bool registered_on(const Registration& r, const struct stat& folder)
{
    return r.fd >= 0 && folder.st_dev == r.dev && folder.st_ino == r.ino;
}

// The registration taken on the lock file of `folder`: the read lock on the users byte, on the
// file still at the lock file's name (one removed or replaced meanwhile is left, and the
// registration taken on the file there now). -1 with the reason in `why` and errno.
int take_registration(const std::string& folder, std::string& why)
{
    for (int round = 0; round < 100; ++round) {
        const int fd = open_folder_lock(folder, why);
        if (fd < 0)
            return -1;
        if (try_folder_lock(fd, FolderLockByte::Users, false) != LockTry::Taken) {
            const int error = errno;
            why = shown_folder(folder) + " (zaključavanje odbijeno: " + std::strerror(error) + ")";
            ::close(fd);
            errno = error;
            return -1;
        }
        if (lock_file_at_name(fd, folder))
            return fd;
        ::close(fd);
    }
    why = "datoteka " + std::string(kFolderLockName) + " u " + shown_folder(folder) + " se stalno menja";
    errno = EAGAIN;
    return -1;
}

// Where this program's registration on `folder` stands.
enum class AtName {
    Same,      // on the file at the lock file's name
    Taken,     // its file was removed or replaced since: taken again on the file there now
    Refused,   // the same, and it could not be taken there (the reason in `why`, errno kept)
};

// Whether this program's registration on `folder` holds the file at the lock file's name. A
// lock file removed or replaced since (a clean-up of lock files, a restore) no longer counts
// it: the registration is taken again on the file there now.
AtName registration_at_name(Registration& r, const std::string& folder, std::string& why)
{
    if (lock_file_at_name(r.fd, folder))
        return AtName::Same;
    const int fd = take_registration(folder, why);
    if (fd < 0)
        return AtName::Refused;
    unlock_folder_lock(r.fd, FolderLockByte::Users);
    ::close(r.fd);
    r.fd = fd;
    return AtName::Taken;
}

void drop(Registered& g, std::unique_lock<std::mutex>& lock)
{
    stop_watch(g, lock);
    Registration& r = g.r;
    if (r.fd >= 0) {
        // A child forked after the registration shares this open: the lock is dropped
        // for both, not only by closing it.
        unlock_folder_lock(r.fd, FolderLockByte::Users);
        ::close(r.fd);
    }
    if (r.folder_fd >= 0)
        ::close(r.folder_fd);
    r = Registration{};
}

// How long the tickets of the working list of `folder` still count as other programs' lists
// after its lock file, open on `fd`, was made anew beside them: every program registered on the
// file before it may not have registered on it yet. Zero when it was not made anew lately.
std::chrono::milliseconds anew_beside_lists(int fd, const std::string& folder)
{
    if (!working_list_holds_tickets(folder))
        return std::chrono::milliseconds(0);
    return lock_file_anew_left(fd, folder, lists_kept_after_new_lock_file());
}

// Who else is registered on the lock file open on `fd` of `folder`, as others_on_list tells it.
ListOthers others_on_file(int fd, const std::string& folder)
{
    ListOthers others;
    errno = 0;
    const std::optional<bool> held = folder_lock_held_by_another(fd, FolderLockByte::Users);
    if (!held) {
        others.cause = OthersOnList::NotAsked;
        others.error = errno;
        others.why = "Sistem datoteka odbija pitanje o zaključavanju datoteke " + std::string(kFolderLockName) + " ("
                     + std::strerror(others.error) + ")";
    } else if (*held) {
        others.cause = OthersOnList::Registered;
    } else if (const std::chrono::milliseconds left = anew_beside_lists(fd, folder); left.count() > 0) {
        others.cause = OthersOnList::LockFileNew;
        others.wait = left;
        others.tickets = true;
    }
    return others;
}

ListOthers not_asked(const std::string& why, int error)
{
    ListOthers others;
    others.cause = OthersOnList::NotAsked;
    others.why = why;
    others.error = error;
    return others;
}

} // namespace

std::chrono::milliseconds registration_check_period()
{
    return rt::milliseconds_set_by("KUPON_LOCK_CHECK_MS", std::chrono::seconds(2));
}

std::chrono::milliseconds lists_kept_after_new_lock_file()
{
    return registration_check_period() * 30;
}

bool register_list_user(const std::string& list_uuid, const std::string& folder)
{
    struct stat st {};
    if (!folder_file(folder, st)) {
        rt::set_last_error("Folder podataka nije dostupan: " + folder + " (" + std::strerror(errno) + ")");
        return false;
    }
    Registered& g = registered();
    std::unique_lock lock(g.m);
    Registration& r = g.r;
    if (registered_on(r, st)) {
        std::string why;
        registration_at_name(r, folder, why);
        r.list = list_uuid;
        start_watch(g);
        return true;
    }
    const int folder_fd = ::open(folder.empty() ? "." : folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder_fd < 0) {
        rt::set_last_error("Folder podataka nije dostupan: " + folder + " (" + std::strerror(errno) + ")");
        return false;
    }
    std::string why;
    const int fd = take_registration(folder, why);
    if (fd < 0) {
        rt::set_last_error("Radna lista nije zauzeta za ovaj program: " + why);
        ::close(folder_fd);
        return false;
    }
    drop(g, lock);
    r.fd = fd;
    r.folder_fd = folder_fd;
    r.dev = st.st_dev;
    r.ino = st.st_ino;
    r.list = list_uuid;
    start_watch(g);
    return true;
}

void drop_list_user()
{
    Registered& g = registered();
    std::unique_lock lock(g.m);
    drop(g, lock);
}

ListOthers others_on_list(const std::string& folder)
{
    struct stat st {};
    if (!folder_file(folder, st)) {
        const int error = errno;
        return not_asked("Folder podataka nije dostupan: " + shown_folder(folder) + " (" + std::strerror(error) + ")",
                         error);
    }
    // Asked through this program's own registration, its own lock is no other user's; else
    // through an open of its own. A registration whose file was removed or replaced is taken
    // again, and the others are counted present until they have looked at the name (or for as
    // long as the file there counts as made anew beside tickets): who registered on the old
    // file is not known until each has looked at the file at the name again. Where it cannot
    // be taken again, what stands at the name is told.
    {
        Registered& g = registered();
        const std::lock_guard lock(g.m);
        Registration& r = g.r;
        if (registered_on(r, st)) {
            std::string why;
            switch (registration_at_name(r, folder, why)) {
            case AtName::Same:
                return others_on_file(r.fd, folder);
            case AtName::Refused:
                return not_asked(why, errno);
            case AtName::Taken:
                break;
            }
            ListOthers others = others_on_file(r.fd, folder);
            if (others.cause == OthersOnList::None) {
                others.cause = OthersOnList::LockFileNew;
                others.tickets = working_list_holds_tickets(folder);
            }
            if (others.cause == OthersOnList::LockFileNew)
                others.wait = std::max(others.wait, registration_check_period() * 2);
            return others;
        }
    }
    std::string why;
    const int fd = open_folder_lock(folder, why, false);
    if (fd < 0) {   // no lock file: nobody has registered here, unless it was removed under the lists
        if (errno != ENOENT)
            return not_asked(why, errno);
        ListOthers others;
        if (working_list_holds_tickets(folder))
            others.cause = OthersOnList::LockFileMissing;
        return others;
    }
    const ListOthers others = others_on_file(fd, folder);
    ::close(fd);
    return others;
}

bool other_list_users(const std::string& folder)
{
    return static_cast<bool>(others_on_list(folder));
}

std::string others_on_list_cause(const ListOthers& others, const std::string& folder)
{
    const std::string lock_file = std::string(kFolderLockName);
    switch (others.cause) {
    case OthersOnList::None:
        return "";
    case OthersOnList::Registered:
        return "Drugi program KUPON1 ima otvorenu listu kupona;na podacima u folderu:;" + folder;
    case OthersOnList::LockFileMissing:
        return "U folderu podataka:;" + folder + ";nema datoteke za zaključavanje " + lock_file
               + ", a radna lista KUPON1.DBF ima kupone:;ne zna se da li neki program KUPON1 radi na njima.";
    case OthersOnList::LockFileNew:
        if (!others.tickets)
            return "U folderu podataka:;" + folder + ";datoteka za zaključavanje " + lock_file
                   + " je upravo napravljena ponovo:;programi KUPON1 koji rade na tim podacima;"
                     "možda se još nisu prijavili na novu datoteku.";
        return "U folderu podataka:;" + folder + ";datoteka za zaključavanje " + lock_file
               + " je upravo napravljena ponovo,;a radna lista KUPON1.DBF ima kupone: programi KUPON1;"
                 "koji rade na njima možda se još nisu prijavili na novu datoteku.";
    case OthersOnList::NotAsked:
        return "Ne može se proveriti da li drugi program KUPON1;ima otvorenu listu kupona na podacima u folderu:;"
               + folder + ";" + others.why;
    }
    return "";
}

std::string others_on_list_remedy(const ListOthers& others, const std::string& work)
{
    switch (others.cause) {
    case OthersOnList::None:
        return "";
    case OthersOnList::Registered:
        return "Zatvorite listu kupona u programima KUPON1;na tim podacima pa ponovite " + work + ".";
    case OthersOnList::LockFileMissing:
    case OthersOnList::LockFileNew: {
        const auto wait = others.cause == OthersOnList::LockFileNew ? others.wait : lists_kept_after_new_lock_file();
        const long seconds = static_cast<long>((wait.count() + 999) / 1000);
        const std::time_t at = std::time(nullptr) + seconds;
        std::tm local {};
        ::localtime_r(&at, &local);
        char clock[16];
        std::strftime(clock, sizeof clock, "%H:%M:%S", &local);
        return "Ponovite " + work + " za " + std::to_string(seconds) + " s (posle " + clock + ").";
    }
    case OthersOnList::NotAsked:
        return others.error == ENOLCK ? "Deljeni folder mora da prenosi zaključavanje delova datoteke (byte-range);"
                                        "do svih računara: NFS sa lockd ili NFSv4, SMB sa uključenim zaključavanjem."
                                      : "Otklonite uzrok pa ponovite " + work + ".";
    }
    return "";
}

std::string own_list(const std::string& folder)
{
    struct stat st {};
    if (!folder_file(folder, st))
        return "";
    Registered& g = registered();
    const std::lock_guard lock(g.m);
    return registered_on(g.r, st) ? g.r.list : "";
}

} // namespace app
