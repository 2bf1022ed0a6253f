#include "app/admin_marker.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>

#include "platform/osnovka/folders.h"
#include "platform/osnovka/office_tool.h"
#include "platform/osnovka/trusted_files.h"
#include "runtime/error.h"
#include "runtime/file_rights.h"
#include "runtime/files.h"
#include "runtime/owners.h"
#include "runtime/text.h"
#include "runtime/write_open.h"

namespace app {

namespace {

const char* const kNewDatabaseRefused = "Nova baza podataka nije formirana (zahtev dbfcontrol nije prihvaćen),;"
                                        "program radi sa postojećom bazom podataka:";

// A descriptor closed with the object.
struct Descriptor {
    int fd = -1;
    explicit Descriptor(int f) : fd(f) {}
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
};

std::filesystem::path marker_path(const char* name)
{
    return rt::resolve_path((osnovka::program_folder() / name).string());
}

std::string owner_name(uid_t uid)
{
    const std::optional<rt::UserEntry> owner = rt::user_entry(uid);
    return owner ? owner->name : std::to_string(uid);
}

// Whether the marker of the program folder exists and counts; one that does not count is
// refused in a box headed by `refused_what`.
bool trusted_marker(const std::filesystem::path& marker_file, const std::string& refused_what)
{
    // One look: the marker is opened once and judged on that descriptor, so a name that
    // comes and goes between two looks cannot pass.
    const osnovka::CheckedFile marker = osnovka::check_file(marker_file);
    if (marker.counts())
        return true;
    if (marker.present())
        osnovka::untrusted_file_box(refused_what, marker.refused());
    return false;
}

// Why what stands at the request's name is no request: a folder, a FIFO or a device is not the
// file a request is (a folder would stay after the new database, and ask for one at every
// start). Its kind, owner and the command that removes it: the user's own where it is hers, else
// root's (the office's tool in an office); "" for a regular file.
std::string no_request_file(const osnovka::CheckedFile& marker, const std::filesystem::path& path)
{
    struct stat st {};
    if (::fstat(marker.fd(), &st) != 0)
        return path.string() + ": " + std::strerror(errno);
    if (S_ISREG(st.st_mode))
        return "";
    const std::string kind = S_ISDIR(st.st_mode)    ? "folder"
                             : S_ISFIFO(st.st_mode) ? "imenovana cev (FIFO)"
                                                    : "uređaj ili drugi poseban fajl";
    const bool folder = S_ISDIR(st.st_mode);
    // Root in an office acts through the office's tool, also on its own.
    const bool hers = st.st_uid == ::geteuid() && (st.st_uid != 0 || !rt::office_above(path));
    return path.string() + ": na mestu zahteva stoji " + kind + " korisnika " + owner_name(st.st_uid)
           + ", a ne fajl;Ako nova baza nije potrebna, " + (hers ? "uklonite ga:;" : "neka ga root ukloni:;")
           + (hers ? std::string(folder ? "rm -r -- " : "rm -- ") + osnovka::shell_path(path)
                   : osnovka::root_removes_line(path, folder));
}

// Why this process cannot remove the entry `name` of the folder opened as `folder_fd`, as
// unlinkat there would judge it: no right to write the folder, or a sticky folder where
// neither the entry nor the folder is this user's (root may). "" when it can, or the entry is
// not there (`there` false then).
std::string removal_refused(int folder_fd, const std::string& name, const std::filesystem::path& path, bool& there)
{
    struct stat folder {};
    struct stat entry {};
    there = ::fstatat(folder_fd, name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) == 0;
    if (!there)
        return "";
    if (::fstat(folder_fd, &folder) != 0)
        return path.string() + ": " + std::strerror(errno);
    const uid_t me = ::geteuid();
    const std::string whose = path.string() + ": fajl pripada korisniku " + owner_name(entry.st_uid);
    const std::string command = osnovka::root_removes_line(path);
    if (::faccessat(folder_fd, ".", W_OK | X_OK, AT_EACCESS) != 0)
        return whose + ";ovaj korisnik ne može da ga obriše: nema prava upisa u folder " + path.parent_path().string()
               + ";(" + std::strerror(errno) + "), pa bi se nova baza formirala pri svakom startu.;"
               + "Briše ga korisnik koji sme da upisuje u taj folder, ili root:;" + command;
    // Root counts a file only in a folder where nobody else may make names (trusted_files.h): its
    // request in a folder others may write serves no start at all.
    if (entry.st_uid == 0 && me != 0 && (folder.st_mode & S_ISVTX) && folder.st_uid != me
        && !(folder.st_uid == 0 && rt::only_owner_names_in(folder)))
        return whose + ";u zaštićenom folderu (chmod +t) može da ga obriše samo root, a root ne koristi fajlove"
                       " foldera u koji i drugi korisnici mogu da dodaju fajlove:;nijedan start ga ne koristi.;"
                       "Neka ga root ukloni:;" + command
               + ";Novu bazu traži korisnik koji radi sa programom, svojim fajlom dbfcontrol.";
    if ((folder.st_mode & S_ISVTX) && me != 0 && entry.st_uid != me && folder.st_uid != me)
        return whose + ";u zaštićenom folderu (chmod +t) može da ga obriše samo njegov vlasnik ili root,;"
                       "pa bi se nova baza formirala pri svakom startu ovog korisnika.;"
                       "Zahtev važi za start korisnika " + owner_name(entry.st_uid) + ", koji ga i briše;"
                       "ako nova baza nije potrebna, neka ga ukloni on ili root:;" + command;
    return "";
}

// The pid in ".adm.<pid>.<n>.tmp" (the marker's name in any case); 0 when `name` is no
// temporary of the marker.
long marker_write_pid(const std::string& name)
{
    const std::string up = rt::UPPER(name);
    if (up.rfind(".ADM.", 0) != 0 || up.size() < 10 || up.compare(up.size() - 4, 4, ".TMP") != 0)
        return 0;
    const std::string middle = name.substr(5, name.size() - 9);   // <pid>.<n>
    const std::size_t dot = middle.find('.');
    if (dot == std::string::npos || dot == 0 || dot > 9 || dot + 1 >= middle.size())
        return 0;
    const auto digits = [](const std::string& s) {
        return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    const std::string pid = middle.substr(0, dot);
    const std::string n = middle.substr(dot + 1);
    if (!digits(pid) || !digits(n) || n.size() > 9)
        return 0;
    return std::stol(pid);
}

} // namespace

bool ADMIN_MARKER_ON()
{
    return trusted_marker(marker_path("adm"), "Administratorska ovlašćenja nisu uključena:");
}

bool NEW_DATABASE_REQUESTED()
{
    const std::filesystem::path marker = marker_path("dbfcontrol");
    const osnovka::CheckedFile checked = osnovka::check_file(marker);
    if (!checked.counts()) {
        if (checked.present())
            osnovka::untrusted_file_box(kNewDatabaseRefused, checked.refused());
        return false;
    }
    if (const std::string not_file = no_request_file(checked, marker); !not_file.empty()) {
        osnovka::untrusted_file_box(kNewDatabaseRefused, not_file);
        return false;
    }
    // The request acts once: its work ends by removing it, so it counts only for a start that
    // can remove it, judged on the folder's descriptor that the removal uses.
    const Descriptor folder(rt::open_folder_to_write(marker.parent_path()));
    if (folder.fd < 0) {
        osnovka::untrusted_file_box(kNewDatabaseRefused,
                                    rt::last_error_kind() == rt::ErrorKind::Foreign
                                        ? rt::last_error()
                                        : marker.parent_path().string() + ": " + std::strerror(errno));
        return false;
    }
    bool there = false;
    const std::string refused = removal_refused(folder.fd, marker.filename().string(), marker, there);
    if (!there)
        return false;
    if (refused.empty())
        return true;
    osnovka::untrusted_file_box(kNewDatabaseRefused, refused);
    return false;
}

bool REMOVE_NEW_DATABASE_MARKER()
{
    const std::filesystem::path marker = marker_path("dbfcontrol");
    const Descriptor folder(rt::open_folder_to_write(marker.parent_path()));
    if (folder.fd < 0) {
        if (rt::last_error_kind() != rt::ErrorKind::Foreign)
            rt::set_last_error(marker.parent_path().string() + ": " + std::strerror(errno));
        return false;
    }
    // One this start cannot remove never counted for it (NEW_DATABASE_REQUESTED): it is its
    // owner's request, and stays for that owner's start.
    bool there = false;
    if (!removal_refused(folder.fd, marker.filename().string(), marker, there).empty() || !there)
        return true;
    if (::unlinkat(folder.fd, marker.filename().c_str(), 0) == 0 || errno == ENOENT)
        return true;
    rt::set_last_error(marker.string() + ": " + std::strerror(errno));
    return false;
}

int REMOVE_STOPPED_MARKER_WRITES()
{
    const Descriptor folder(rt::open_folder_to_write(osnovka::program_folder()));
    if (folder.fd < 0)
        return 0;
    const int listing = ::openat(folder.fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0)
        return 0;
    DIR* dir = ::fdopendir(listing);
    if (!dir) {
        ::close(listing);
        return 0;
    }
    const uid_t me = ::geteuid();
    int removed = 0;
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        const long pid = marker_write_pid(name);
        // A writer that still runs (or a number taken by another process now) keeps its file.
        if (pid <= 0 || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)
            continue;
        struct stat st {};
        if (::fstatat(folder.fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) || st.st_uid != me)
            continue;
        removed += ::unlinkat(folder.fd, name.c_str(), 0) == 0;
    }
    ::closedir(dir);
    return removed;
}

} // namespace app
