#include "app/folder_lock_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string_view>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "platform/osnovka/messages.h"
#include "platform/osnovka/office_tool.h"
#include "runtime/dbf_file.h"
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

// The owner of a file as a box names it.
std::string owner_name(uid_t uid)
{
    if (const passwd* pw = ::getpwuid(uid))
        return pw->pw_name;
    return std::to_string(uid);
}

// The group of an office folder opened as `folder_fd` (file_rights.h) that may not read and
// write the regular file `st`: the programs of its members could not all lock on it, each
// would take its own program for the only one on the folder. nullopt where the folder is no
// office folder or the group may.
std::optional<gid_t> office_shut_out(int folder_fd, const struct stat& st)
{
    const std::optional<gid_t> office = rt::office_group_at(folder_fd);
    if (!office)
        return std::nullopt;
    const bool group_may = st.st_gid == *office && (st.st_mode & (S_IRGRP | S_IWGRP)) == (S_IRGRP | S_IWGRP);
    const bool all_may = (st.st_mode & (S_IROTH | S_IWOTH)) == (S_IROTH | S_IWOTH);
    if (group_may || all_may)
        return std::nullopt;
    return office;
}

std::string group_name(gid_t gid)
{
    if (const group* gr = ::getgrgid(gid))
        return gr->gr_name;
    return std::to_string(gid);
}

// Whether this user can remove or rename what stands at the lock file's name (`st`) in the
// folder opened as `folder_fd`: it may write the folder, and where the folder is sticky the entry
// or the folder is its own.
bool own_to_take_away(int folder_fd, const struct stat& st)
{
    if (::geteuid() == 0)
        return true;
    struct stat dir {};
    const bool sticky_other = ::fstat(folder_fd, &dir) == 0 && (dir.st_mode & S_ISVTX) != 0
                              && dir.st_uid != ::geteuid() && st.st_uid != ::geteuid();
    return ::faccessat(folder_fd, ".", W_OK | X_OK, AT_EACCESS) == 0 && !sticky_other;
}

// The command that takes what stands at the lock file's name (`st`, shown as `path`) away from
// the folder opened as `folder_fd`: this user's own rm where it may remove it; a folder is only
// ever set aside under a free name beside it (osnovka::set_aside_line), with all it holds, never
// removed (it may hold anyone's files: a data folder or another operator's folder moved there).
// In an office folder
// root is given the office's tool, which walks to the name from / without following a link (a
// member may rename a folder on the way, the data folder or the firm's, and put a link there
// between the box and root's command, so root acts by no path itself), removes a file and sets
// a folder aside. Elsewhere the command with sudo where only root can.
std::string removal_command(int folder_fd, const struct stat& st, const std::string& path)
{
    const bool folder = S_ISDIR(st.st_mode);
    const bool own = own_to_take_away(folder_fd, st);
    if (rt::office_group_at(folder_fd) && (::geteuid() == 0 || !own))
        return osnovka::office_tool_line(osnovka::OfficeAct::Remove, path);
    const std::string sudo = own ? "" : "sudo ";
    if (folder)
        return sudo + osnovka::set_aside_line(path);
    return sudo + "rm -- " + osnovka::shell_quoted(path);
}

// What stands at the lock file's name in the folder opened as `folder_fd` that is no lock file
// of the programs: its kind, its owner and the command that removes it (removal_command); ""
// when nothing or a lock file (a regular file of one name this user may open, `open_error` 0,
// which in an office folder the office group may read and write) stands there.
std::string unfit_lock_file(int folder_fd, const std::string& folder, int open_error)
{
    struct stat st {};
    if (::fstatat(folder_fd, kFolderLockName, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return "";
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
    std::string kind;
    std::optional<gid_t> shut_out;
    if (S_ISLNK(st.st_mode)) {
        char to[4096];
        const ssize_t n = ::readlinkat(folder_fd, kFolderLockName, to, sizeof to - 1);
        kind = "veza (link) ka " + (n < 0 ? std::string("?") : std::string(to, static_cast<std::size_t>(n)));
    } else if (S_ISFIFO(st.st_mode)) {
        kind = "FIFO (imenovana cev)";
    } else if (S_ISDIR(st.st_mode)) {
        kind = "folder";
    } else if (!S_ISREG(st.st_mode)) {
        kind = "uređaj ili soket";
    } else if (st.st_nlink > 1) {
        kind = "datoteka sa " + std::to_string(st.st_nlink) + " imena (hard link)";
    } else if ((shut_out = office_shut_out(folder_fd, st))) {
        kind = "datoteka koju grupa " + group_name(*shut_out) + " ne može da čita i piše (grupa " + group_name(st.st_gid)
               + ", prava " + mode + ")";
    } else if (open_error == EACCES || open_error == EPERM) {
        kind = std::string("datoteka drugog korisnika koju ovaj korisnik ne može da otvori (prava ") + mode + ")";
    } else {
        return "";
    }
    const std::string path = lock_file_shown(folder);
    const std::string command = removal_command(folder_fd, st, path);
    const std::string away = S_ISDIR(st.st_mode)
                                 ? "Program ga ne koristi. Sklonite ga sa tog mesta pod novim imenom (ništa iz njega"
                                   " se ne briše) komandom:;"
                                 : "Program je ne koristi. Uklonite je komandom:;";
    return "Na mestu datoteke za zaključavanje " + std::string(kFolderLockName) + " stoji " + kind + ", vlasnik "
           + owner_name(st.st_uid) + ":;" + path + ";" + away + command + ";pa ponovo startujte program.";
}

// The open of the lock file that stands in the folder opened as `folder_fd` when it is a
// regular file of one name; -1 otherwise, with `error` the open's errno (0 when it opened and
// was no such file).
int open_fitting(int folder_fd, int& error)
{
    int fd = ::openat(folder_fd, kFolderLockName, O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    error = fd < 0 ? errno : 0;
    struct stat st {};
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1)) {
        ::close(fd);
        fd = -1;
    } else if (fd >= 0 && office_shut_out(folder_fd, st)) {
        ::close(fd);
        fd = -1;
        error = EACCES;
    }
    return fd;
}

// The open of the lock file that stands in the folder opened as `folder_fd`; -1 with errno
// (EINVAL with `unfit` saying what stands there when it is no lock file).
int open_existing(int folder_fd, const std::string& folder, std::string& unfit)
{
    int error = 0;
    const int fd = open_fitting(folder_fd, error);
    if (fd >= 0)
        return fd;
    if (error == ENOENT) {
        errno = ENOENT;
        return -1;
    }
    unfit = unfit_lock_file(folder_fd, folder, error);
    errno = unfit.empty() ? (error != 0 ? error : EINVAL) : EINVAL;
    return -1;
}

// The mount the folder opened as `folder_fd` lies on, when its locks stay on one computer:
// why; "" otherwise, or when the mount table cannot be read.
std::string mount_keeps_locks_local(int folder_fd)
{
    struct stat st {};
    if (::fstat(folder_fd, &st) != 0)
        return "";
    const std::string device = std::to_string(major(st.st_dev)) + ":" + std::to_string(minor(st.st_dev));
    std::ifstream in("/proc/self/mountinfo");
    for (std::string line; std::getline(in, line);) {
        // id parent major:minor root mount-point options [optional fields...] - fstype source super-options
        std::istringstream fields(line);
        std::string id, parent, dev;
        fields >> id >> parent >> dev;
        if (dev != device)
            continue;
        const std::size_t dash = line.find(" - ");
        if (dash == std::string::npos)
            continue;
        std::istringstream rest(line.substr(dash + 3));
        std::string fstype, source, options;
        rest >> fstype >> source >> options;
        std::istringstream head(line.substr(0, dash));
        std::string root, point, mount_options;
        head >> id >> parent >> dev >> root >> point >> mount_options;
        const std::string why = locks_stay_local(fstype, mount_options + "," + options);
        if (!why.empty())
            return why + " (" + source + ")";
    }
    return "";
}

constexpr std::string_view kTemporaryStart = ".KUPON.LCK.";
constexpr std::string_view kTemporaryEnd = ".tmp";

std::chrono::system_clock::time_point time_of(const struct timespec& t)
{
    using Clock = std::chrono::system_clock;
    return Clock::time_point{
        std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec))};
}

// The time a file was last written, as its file system stamped it.
std::chrono::system_clock::time_point stamp_of(const struct stat& st) { return time_of(st.st_mtim); }

// The time a file came to stand as it is: the later of its last write and its last change (a
// creation, a rename or a link sets the change time, by the file system's clock, and no ordinary
// user can set it back). A file put at its name with times set back, as a restore (cp -p,
// rsync -t, tar) puts it, counts from the moment it was put there.
std::chrono::system_clock::time_point placed_at(const struct stat& st)
{
    return std::max(stamp_of(st), time_of(st.st_ctim));
}

// The scratch file whose stamp tells the folder's clock, where it is made under a name: ".KUPON.CLK.<pid>.<n>.tmp".
constexpr const char* kClockScratch = "KUPON.CLK";

// Scratch files of the folder's clock that a program stopped before it removed them left in the
// folder opened as `folder_fd` (open_folder_to_write): removed once a minute old by the folder's
// clock (`now`), when no program still reads its stamp.
void drop_old_scratches(int folder_fd, std::chrono::system_clock::time_point now)
{
    const int list_fd = ::openat(folder_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = list_fd >= 0 ? ::fdopendir(list_fd) : nullptr;
    if (!dir) {
        if (list_fd >= 0)
            ::close(list_fd);
        return;
    }
    const std::string start = "." + std::string(kClockScratch) + ".";
    std::vector<std::string> old;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        struct stat st {};
        if (name.starts_with(start) && name.ends_with(kTemporaryEnd)
            && ::fstatat(folder_fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)
            && stamp_of(st) < now - std::chrono::minutes(1))
            old.emplace_back(name);
    }
    ::closedir(dir);
    for (const std::string& name : old)
        ::unlinkat(folder_fd, name.c_str(), 0);
}

// Asks the placing hook before `call`: false with errno when the call is to fail.
bool may_place(const char* call)
{
    const auto& hook = lock_file_placing_hook();
    if (!hook)
        return true;
    if (const int error = hook(call); error != 0) {
        errno = error;
        return false;
    }
    return true;
}

// The line of a lock file made anew beside a working list holding tickets.
constexpr std::string_view kMadeAnewLine =
    "KUPON.LCK napravljen ponovo dok je radna lista KUPON1.DBF imala kupone\r\n";

// The line of a lock file made while the working list held no ticket, naming the file it was
// written into (its inode number): a copy of that file put at the name holds the line but is
// another file. The file the line was written into cannot have been removed and its number
// given to a copy while a program still held it open, so a copy made while programs were
// registered on the file never carries its own number.
std::string empty_list_line(ino_t file)
{
    return "KUPON.LCK napravljen dok radna lista KUPON1.DBF nije imala kupone, datoteka " + std::to_string(file)
           + "\r\n";
}

// Whether the lock file open on `fd` (`st`) is one a program made knowing the working list held
// no ticket: it holds that line, naming itself, and nothing else.
bool made_beside_empty_list(int fd, const struct stat& st)
{
    const std::string line = empty_list_line(st.st_ino);
    if (st.st_size != static_cast<off_t>(line.size()))
        return false;
    std::string held(line.size(), '\0');
    return ::pread(fd, held.data(), held.size(), 0) == static_cast<ssize_t>(held.size()) && held == line;
}

// The new lock file open on `fd`: the rights of a data file of the folder opened as
// `folder_fd`, and its line: made anew beside tickets when `anew` (the working list holds
// tickets), else made beside an empty working list. False with errno.
bool prepare_lock_file(int fd, int folder_fd, bool anew)
{
    if (!may_place("rights"))
        return false;
    rt::give_new_file_rights(fd, rt::new_file_rights_at(folder_fd, 0666, rt::NewFileUse::Shared));
    struct stat st {};
    if (!may_place("mark") || ::fstat(fd, &st) != 0)
        return false;
    const std::string line = anew ? std::string(kMadeAnewLine) : empty_list_line(st.st_ino);
    const ssize_t n = ::pwrite(fd, line.data(), line.size(), 0);
    if (n == static_cast<ssize_t>(line.size()))
        return true;
    if (n >= 0)
        errno = ENOSPC;
    return false;
}

// The unnamed file open on `fd` given the lock file's name in the folder opened as `folder_fd`
// (a lock file another program placed meanwhile is kept: EEXIST counts as placed). False with
// errno, also where the system cannot name an unnamed file (the caller names a temporary then).
bool link_unnamed(int fd, int folder_fd)
{
    if (!may_place("link"))
        return false;
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (::linkat(AT_FDCWD, self.c_str(), folder_fd, kFolderLockName, AT_SYMLINK_FOLLOW) == 0 || errno == EEXIST)
        return true;
    if (errno != ENOENT)
        return false;
    // No /proc: the file itself (a right only some users have).
    return ::linkat(fd, "", folder_fd, kFolderLockName, AT_EMPTY_PATH) == 0 || errno == EEXIST;
}

// The lock file made in the folder opened as `folder_fd` (open_folder_to_write) with its rights
// (and its line) before it has a name, so that no other program ever opens it before, and a lock
// file another program made meanwhile is kept (never replaced under the locks held on it). It is
// made unnamed and given its name whole: a program stopped at any call leaves no file behind, or
// the lock file. Where the file system makes no unnamed files it is made under a temporary name
// that is linked to the lock file's name and then removed; a program stopped in between leaves
// the temporary as a second name of the lock file, which the next open removes
// (drop_leftover_names). False with the reason in `why`.
bool make_lock_file(int folder_fd, const std::string& folder, std::string& why)
{
    const bool anew = working_list_holds_tickets(folder);
    int fd = may_place("unnamed") ? ::openat(folder_fd, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600) : -1;
    if (fd >= 0) {
        bool placed = prepare_lock_file(fd, folder_fd, anew) && link_unnamed(fd, folder_fd);
        const int error = errno;
        ::close(fd);
        if (placed)
            return true;
        if (error != ENOENT && error != EPERM && error != EOPNOTSUPP && error != EXDEV) {
            why = with_reason("NE MOGU DA NAPRAVIM DATOTEKU ZA ZAKLJUČAVANJE: " + lock_file_shown(folder), error);
            return false;
        }
    }
    if (!may_place("temporary")) {
        why = with_reason("NE MOGU DA NAPRAVIM DATOTEKU ZA ZAKLJUČAVANJE: " + lock_file_shown(folder), errno);
        return false;
    }
    fs::path temp;
    fd = rt::make_temporary_in(folder_fd, fs::path(kFolderLockName), temp, 0600);
    if (fd < 0) {
        why = rt::last_error();
        return false;
    }
    const std::string name = temp.filename().string();
    bool placed = prepare_lock_file(fd, folder_fd, anew);
    if (placed && may_place("link")) {
        placed = ::linkat(folder_fd, name.c_str(), folder_fd, kFolderLockName, 0) == 0 || errno == EEXIST;
        if (!placed)   // a file system without second names: moved to the name, never over a file there
            placed = ::renameat2(folder_fd, name.c_str(), folder_fd, kFolderLockName, RENAME_NOREPLACE) == 0
                     || errno == EEXIST;
    } else {
        placed = false;
    }
    const int error = errno;
    if (may_place("unlink"))
        ::unlinkat(folder_fd, name.c_str(), 0);
    ::close(fd);
    if (!placed)
        why = with_reason("NE MOGU DA NAPRAVIM DATOTEKU ZA ZAKLJUČAVANJE: " + lock_file_shown(folder), error);
    return placed;
}

// A temporary of the lock file's making left as a second name of the lock file in the folder
// opened as `folder_fd`, by a program stopped between the link and the removal of the
// temporary (or one placing it now, about to remove the name itself): removed, so that the lock
// file has its one name again. Removed in the folder as it is reached for writing (never through
// another user's link); any other second name stays, and is told for what it is.
void drop_leftover_names(int folder_fd, const std::string& folder)
{
    struct stat lock {};
    if (::fstatat(folder_fd, kFolderLockName, &lock, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(lock.st_mode)
        || lock.st_nlink < 2)
        return;
    const int write_fd = rt::open_folder_to_write(folder);
    if (write_fd < 0)
        return;
    struct stat here {}, there {};
    const int list_fd = ::fstat(write_fd, &there) == 0 && ::fstat(folder_fd, &here) == 0 && here.st_dev == there.st_dev
                                && here.st_ino == there.st_ino
                            ? ::openat(write_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                            : -1;
    DIR* dir = list_fd >= 0 ? ::fdopendir(list_fd) : nullptr;
    if (!dir && list_fd >= 0)
        ::close(list_fd);
    std::vector<std::string> leftovers;
    while (dir) {
        const dirent* entry = ::readdir(dir);
        if (!entry)
            break;
        const std::string_view name = entry->d_name;
        struct stat st {};
        if (name.size() > kTemporaryStart.size() + kTemporaryEnd.size() && name.starts_with(kTemporaryStart)
            && name.ends_with(kTemporaryEnd) && ::fstatat(write_fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0
            && st.st_dev == lock.st_dev && st.st_ino == lock.st_ino)
            leftovers.emplace_back(name);
    }
    if (dir)
        ::closedir(dir);
    for (const std::string& name : leftovers)
        if (may_place("leftover"))
            ::unlinkat(write_fd, name.c_str(), 0);
    ::close(write_fd);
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
    if (const std::string local = mount_keeps_locks_local(folder_fd); !local.empty()) {
        ::close(folder_fd);
        why = local;
        errno = ENOLCK;
        return -1;
    }
    drop_leftover_names(folder_fd, dir);
    std::string unfit;
    int fd = open_existing(folder_fd, dir, unfit);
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
        fd = open_existing(folder_fd, dir, unfit);
    }
    const int error = errno;
    ::close(folder_fd);
    if (fd < 0 && !unfit.empty()) {
        why = unfit;
        errno = error;
    } else if (fd < 0) {
        why = with_reason("DATOTEKA ZA ZAKLJUČAVANJE SE NE MOŽE OTVORITI ZA ČITANJE I PISANJE: " + lock_file_shown(dir),
                          error);
        errno = error;
    }
    return fd;
}

int open_folder_lock_at(int folder_fd)
{
    int error = 0;
    return open_fitting(folder_fd, error);
}

std::function<int(const char* call)>& lock_file_placing_hook()
{
    static std::function<int(const char* call)> hook;
    return hook;
}

bool working_list_holds_tickets(const std::string& folder)
{
    const fs::path table = rt::resolve_path((fs::path(folder.empty() ? "." : folder) / "KUPON1.DBF").string());
    const int fd = ::open(table.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return errno != ENOENT;
    char head[32];
    const ssize_t n = ::pread(fd, head, sizeof head, 0);
    ::close(fd);
    if (n < 0)
        return true;
    // A file that is no table (cut short, foreign) holds no tickets anybody works on.
    const std::string_view prefix(head, static_cast<std::size_t>(n));
    try {
        if (prefix.size() < sizeof head)
            return false;
        rt::dbf_header_length(prefix, table.string());
    } catch (const rt::Error&) {
        return false;
    }
    return rt::dbf_announced_count(prefix) > 0;
}

std::optional<std::chrono::system_clock::time_point> folder_clock_now(const std::string& folder)
{
    const int folder_fd = rt::open_folder_to_write(folder.empty() ? "." : folder);
    if (folder_fd < 0)
        return std::nullopt;
    fs::path temp;
    int fd = ::openat(folder_fd, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0)
        fd = rt::make_temporary_in(folder_fd, fs::path(kClockScratch), temp, 0600);
    std::optional<std::chrono::system_clock::time_point> now;
    struct stat st {};
    // A byte written: the file system stamps the write (a network share: its server).
    if (fd >= 0 && ::pwrite(fd, "t", 1, 0) == 1 && ::fstat(fd, &st) == 0)
        now = stamp_of(st);
    if (!temp.empty()) {
        ::unlinkat(folder_fd, temp.filename().c_str(), 0);
        if (now)
            drop_old_scratches(folder_fd, *now);
    }
    if (fd >= 0)
        ::close(fd);
    ::close(folder_fd);
    return now;
}

std::chrono::milliseconds lock_file_anew_left(int fd, const std::string& folder, std::chrono::milliseconds within)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0 || made_beside_empty_list(fd, st))
        return std::chrono::milliseconds(0);
    const std::optional<std::chrono::system_clock::time_point> clock = folder_clock_now(folder);
    const auto now = clock.value_or(std::chrono::system_clock::now());
    auto made = placed_at(st);
    if (made > now) {
        // Stamped ahead of the folder's clock: made now, once. Where this program read that
        // clock, the stamp is set to now for every program (to the folder's now where this user
        // owns the file, else to the time the file system gives), so that the minute runs from
        // here and ends. A program that could not read it counts from its own now and leaves the
        // stamp alone: by a clock that lags it would move the stamp on at every look.
        made = now;
        if (clock) {
            const auto since = std::chrono::duration_cast<std::chrono::nanoseconds>(now.time_since_epoch()).count();
            const struct timespec at = {static_cast<time_t>(since / 1000000000), static_cast<long>(since % 1000000000)};
            const struct timespec times[2] = {at, at};
            if (::futimens(fd, times) != 0)
                (void)::futimens(fd, nullptr);
        }
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(made + within - now);
    return std::max(left, std::chrono::milliseconds(0));
}

LockTry try_folder_lock(int fd, FolderLockByte byte, bool exclusive)
{
    return rt::lock_byte(fd, static_cast<off_t>(byte), exclusive);
}

LockTry wait_folder_lock(int fd, FolderLockByte byte, bool exclusive)
{
    return rt::lock_byte(fd, static_cast<off_t>(byte), exclusive, true);
}

void unlock_folder_lock(int fd, FolderLockByte byte)
{
    rt::unlock_byte(fd, static_cast<off_t>(byte));
}

std::optional<bool> folder_lock_held_by_another(int fd, FolderLockByte byte)
{
    const int held = rt::byte_held_by_another(fd, static_cast<off_t>(byte));
    if (held < 0)
        return std::nullopt;
    return held == 1;
}

bool lock_file_at_name(int fd, const std::string& folder)
{
    const std::string name = (fs::path(folder.empty() ? "." : folder) / kFolderLockName).string();
    struct stat open {}, named {};
    return ::fstat(fd, &open) == 0 && ::fstatat(AT_FDCWD, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0
           && open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

std::string locks_stay_local(const std::string& fstype, const std::string& options)
{
    std::vector<std::string> parts;
    std::istringstream in(options);
    for (std::string part; std::getline(in, part, ',');)
        parts.push_back(part);
    const auto has = [&parts](const std::string& wanted) {
        for (const std::string& p : parts)
            if (p == wanted)
                return true;
        return false;
    };
    if (fstype == "nfs" || fstype == "nfs4") {
        if (has("nolock"))
            return "Deljeni folder je povezan (NFS) sa opcijom nolock: zaključavanje ostaje na ovom računaru";
        for (const std::string& p : parts)
            if (p.starts_with("local_lock=") && p != "local_lock=none")
                return "Deljeni folder je povezan (NFS) sa opcijom " + p + ": zaključavanje ostaje na ovom računaru";
    }
    if ((fstype == "cifs" || fstype == "smb3" || fstype == "smbfs") && has("nobrl"))
        return "Deljeni folder je povezan (SMB) sa opcijom nobrl: zaključavanje ostaje na ovom računaru";
    return "";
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
