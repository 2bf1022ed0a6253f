#include "runtime/write_open.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <optional>
#include <vector>

#include "runtime/error.h"
#include "runtime/file_rights.h"
#include "runtime/owners.h"
#include "runtime/process.h"

namespace rt {

namespace {

const char* const kLink = "DATOTEKA JE SIMBOLIČKA VEZA (LINK), PROGRAM NE PIŠE KROZ NJU";
const char* const kNames = "DATOTEKA IMA VIŠE IMENA (HARD LINK), PROGRAM NE PIŠE U NJU";
const char* const kKind = "NA MESTU DATOTEKE JE FOLDER, CEV ILI UREĐAJ, PROGRAM NE PIŠE U NJU";
const char* const kLinkOnWay = "PUT DO DATOTEKE VODI KROZ VEZU (LINK) KOJU JE MOGAO DA POSTAVI DRUGI KORISNIK, "
                               "PROGRAM NE PIŠE KROZ NJU";

// More links than this on one way are a loop (as the system counts them).
constexpr int kMostLinks = 40;

// The folders of a walk down from the root, closed when the walk ends but for the one handed out.
struct Way {
    std::vector<int> fds;
    std::vector<std::filesystem::path> paths;
    ~Way()
    {
        for (const int fd : fds)
            ::close(fd);
    }
    void back_to(std::size_t count)
    {
        while (fds.size() > count) {
            ::close(fds.back());
            fds.pop_back();
            paths.pop_back();
        }
    }
    bool from_root()
    {
        back_to(0);
        const int fd = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return false;
        fds.push_back(fd);
        paths.emplace_back("/");
        return true;
    }
    int release()
    {
        const int fd = fds.back();
        fds.pop_back();
        paths.pop_back();
        return fd;
    }
};

int refuse(const std::string& text, int error, ErrorKind kind = ErrorKind::Failed)
{
    set_last_error(text, kind);
    errno = error;
    return -1;
}

// The office group of the folder where its members' files count for this process: this user
// is a member, or root (what a member made there any member may change anyway).
std::optional<gid_t> office_of(int folder_fd)
{
    const std::optional<gid_t> office = office_group_at(folder_fd);
    if (office && (::geteuid() == 0 || member_of(*office)))
        return office;
    return std::nullopt;
}

// Who owns a link refused on the way, for the box.
std::string link_owner(const struct stat& link)
{
    const std::optional<UserEntry> owner = user_entry(link.st_uid);
    return "vezu je postavio korisnik " + (owner ? owner->name : std::to_string(link.st_uid));
}

// The walk of open_folder_to_write; with `make`, a missing folder is made where it is missing.
int walk_to_folder(const std::filesystem::path& folder, bool make)
{
    std::error_code ec;
    const std::filesystem::path whole = std::filesystem::absolute(folder.empty() ? std::filesystem::path(".") : folder, ec);
    if (ec)
        return refuse("NE MOGU DA PIŠEM U FOLDER: " + folder.string() + " (" + ec.message() + ")", ec.value());
    Way way;
    if (!way.from_root())
        return refuse("NE MOGU DA PIŠEM U FOLDER: / (" + std::string(std::strerror(errno)) + ")", errno);
    std::deque<std::string> todo;
    push_path_parts(whole.string(), todo);
    int links = 0;
    while (!todo.empty()) {
        const std::string name = todo.front();
        todo.pop_front();
        if (name == "..") {
            way.back_to(std::max<std::size_t>(1, way.fds.size() - 1));
            continue;
        }
        const std::filesystem::path path = way.paths.back() / name;
        int fd = ::openat(way.fds.back(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0 && errno == ENOENT && make) {
            if (::mkdirat(way.fds.back(), name.c_str(), 0777) != 0 && errno != EEXIST)
                return refuse("NE MOGU DA NAPRAVIM FOLDER: " + path.string() + " (" + std::strerror(errno) + ")", errno);
            fd = ::openat(way.fds.back(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        }
        if (fd < 0)
            return refuse("NE MOGU DA PIŠEM U FOLDER: " + path.string() + " (" + std::strerror(errno) + ")", errno);
        struct stat st {};
        if (::fstat(fd, &st) != 0) {
            const int error = errno;
            ::close(fd);
            return refuse("NE MOGU DA PIŠEM U FOLDER: " + path.string() + " (" + std::strerror(error) + ")", error);
        }
        if (S_ISLNK(st.st_mode)) {
            std::string target;
            const bool counts = link_counts(st, way.fds.back());
            const std::string failed = counts ? read_link_at(fd, target) : std::string();
            ::close(fd);
            if (!counts)
                return refuse(std::string(kLinkOnWay) + ": " + path.string() + " (" + link_owner(st) + ")", ELOOP,
                              ErrorKind::Foreign);
            if (!failed.empty() || ++links > kMostLinks)
                return refuse("NE MOGU DA PIŠEM U FOLDER: " + path.string() + " ("
                                  + (failed.empty() ? std::string(std::strerror(ELOOP)) : failed) + ")",
                              ELOOP);
            if (!target.empty() && target[0] == '/' && !way.from_root())
                return refuse("NE MOGU DA PIŠEM U FOLDER: / (" + std::string(std::strerror(errno)) + ")", errno);
            push_path_parts(target, todo);
            continue;
        }
        if (!S_ISDIR(st.st_mode)) {
            ::close(fd);
            return refuse("NE MOGU DA PIŠEM U FOLDER: " + path.string() + " (" + std::strerror(ENOTDIR) + ")", ENOTDIR);
        }
        way.fds.push_back(fd);
        way.paths.push_back(path);
    }
    return way.release();
}

std::string refusal_of(const struct stat& st)
{
    if (S_ISLNK(st.st_mode))
        return kLink;
    if (!S_ISREG(st.st_mode))
        return kKind;
    // No name at all is no one's file: one renamed over or removed just after it was opened,
    // which the opener finds and opens again (see names_file).
    if (st.st_nlink > 1)
        return kNames;
    return "";
}

} // namespace

std::string link_refusal() { return kLink; }

std::string unfit_to_write(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return "NE MOGU DA PROVERIM DATOTEKU (" + std::string(std::strerror(errno)) + ")";
    return refusal_of(st);
}

std::string unfit_name(const std::filesystem::path& p)
{
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0)
        return "";
    return refusal_of(st);
}

void push_path_parts(const std::string& path, std::deque<std::string>& todo)
{
    std::deque<std::string> parts;
    std::size_t at = 0;
    while (at <= path.size()) {
        const std::size_t slash = std::min(path.find('/', at), path.size());
        const std::string part = path.substr(at, slash - at);
        if (!part.empty() && part != ".")
            parts.push_back(part);
        at = slash + 1;
    }
    todo.insert(todo.begin(), parts.begin(), parts.end());
}

std::string read_link_at(int fd, std::string& text)
{
    char buf[PATH_MAX];
    const ssize_t n = ::readlinkat(fd, "", buf, sizeof buf);
    if (n < 0)
        return std::strerror(errno);
    if (static_cast<std::size_t>(n) >= sizeof buf)
        return std::strerror(ENAMETOOLONG);
    text.assign(buf, static_cast<std::size_t>(n));
    return "";
}

bool owner_counts_in(uid_t owner, int folder_fd)
{
    if (owner == ::geteuid() || owner == 0)
        return true;
    const std::optional<gid_t> office = office_of(folder_fd);
    if (!office)
        return false;
    // In an office folder others may not write, only members (and root) can have put a file:
    // its owner is a colleague. In a sticky one everybody may, so the owner must be a member.
    struct stat folder {};
    return (::fstat(folder_fd, &folder) == 0 && !(folder.st_mode & S_IWOTH)) || owner_in_group(owner, *office);
}

bool link_counts(const struct stat& link, int folder_fd)
{
    struct stat folder {};
    // Root goes only through its own links, and only in a folder nobody else may change: a link
    // of an office member's (or one of root's moved in among the names others may add) would
    // lead root's writes into a folder of root's alone.
    if (::geteuid() == 0)
        return link.st_uid == 0 && ::fstat(folder_fd, &folder) == 0 && folder.st_uid == 0 && only_owner_names_in(folder);
    if (!owner_counts_in(link.st_uid, folder_fd) || ::fstat(folder_fd, &folder) != 0)
        return false;
    if ((folder.st_mode & S_ISVTX) || !(folder.st_mode & (S_IWGRP | S_IWOTH)))
        return true;
    if (folder.st_mode & S_IWOTH)
        return false;
    const std::optional<gid_t> office = office_of(folder_fd);
    return (office && folder.st_gid == *office) || group_is_owners(folder);
}

int open_folder_to_write(const std::filesystem::path& folder) { return walk_to_folder(folder, false); }

int make_folder_to_write(const std::filesystem::path& folder) { return walk_to_folder(folder, true); }

std::string foreign_file(int fd, int folder_fd, const std::filesystem::path& shown)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return "NE MOGU DA PROVERIM DATOTEKU (" + std::string(std::strerror(errno)) + ")";
    if (owner_counts_in(st.st_uid, folder_fd))
        return "";
    const std::optional<UserEntry> owner = user_entry(st.st_uid);
    const std::optional<UserEntry> me = user_entry(::geteuid());
    std::error_code ec;
    std::filesystem::path whole = std::filesystem::absolute(shown, ec);
    whole = ec ? shown : whole.lexically_normal();
    const std::string theirs = "DATOTEKA PRIPADA DRUGOM KORISNIKU (" + (owner ? owner->name : std::to_string(st.st_uid))
                               + "), PROGRAM NE PIŠE U NJU";
    // In an office root acts on a path only through the office's tool (the table's box names who
    // removes the file, and how): a chown of root's would follow a link a member put on the way.
    if (office_above(whole))
        return theirs;
    return theirs + "; NEKA JE ROOT PREDA KORISNIKU KOJI RADI SA PODACIMA (chown " + (me ? me->name : std::to_string(::geteuid()))
           + " -- " + shell_quoted(whole.string()) + ") ILI JE UKLONI";
}

std::string foreign_name(const std::filesystem::path& p)
{
    const std::filesystem::path folder = p.parent_path().empty() ? std::filesystem::path(".") : p.parent_path();
    const int folder_fd = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder_fd < 0)
        return "";
    std::string theirs;
    const int fd = ::openat(folder_fd, p.filename().c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    struct stat st {};
    if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
        theirs = foreign_file(fd, folder_fd, p);
    if (fd >= 0)
        ::close(fd);
    ::close(folder_fd);
    return theirs;
}

int create_new_file(const std::filesystem::path& file, mode_t mode)
{
    const int folder_fd = open_folder_to_write(file.parent_path());
    if (folder_fd < 0)
        return -1;
    const int fd = ::openat(folder_fd, file.filename().c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    const int error = errno;
    ::close(folder_fd);
    if (fd < 0)
        return refuse("NE MOGU DA NAPRAVIM DATOTEKU: " + file.string() + " (" + std::strerror(error) + ")", error);
    return fd;
}

bool create_new_folder(const std::filesystem::path& folder, mode_t mode)
{
    const int folder_fd = open_folder_to_write(folder.parent_path());
    if (folder_fd < 0)
        return false;
    const bool made = ::mkdirat(folder_fd, folder.filename().c_str(), mode) == 0;
    const int error = errno;
    ::close(folder_fd);
    if (!made)
        refuse("NE MOGU DA NAPRAVIM FOLDER: " + folder.string() + " (" + std::strerror(error) + ")", error);
    return made;
}

} // namespace rt
