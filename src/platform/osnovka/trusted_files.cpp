#include "platform/osnovka/trusted_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <deque>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/osnovka/folders.h"
#include "platform/osnovka/messages.h"
#include "platform/osnovka/office_tool.h"
#include "platform/osnovka/process.h"
#include "runtime/file_rights.h"
#include "runtime/owners.h"
#include "runtime/write_open.h"

namespace osnovka {

namespace {

namespace fs = std::filesystem;

// More links than this on one way are a loop (as the system counts them).
constexpr int kMostLinks = 40;

// Where on the way the walk is: in an office folder (rt::office_group) or below one, the
// office's group and that folder; nothing elsewhere.
struct Office {
    std::optional<gid_t> group;   // the office group, for a member of it
    std::optional<gid_t> roots;   // the office group, for root: only root's own counts
    fs::path folder;              // the office folder the walk entered
    std::optional<gid_t> within;  // the office group, for anyone and whatever is judged
};

using rt::group_is_owners;
using rt::group_name;
using rt::user_entry;

bool own_or_root(const struct stat& st) { return st.st_uid == ::geteuid() || st.st_uid == 0; }

// Whether the owner of a file or folder counts where the walk is: root and this user always,
// another member of the office group in an office (for a member).
bool owner_counts(const struct stat& st, const Office& office)
{
    if (office.roots)
        return st.st_uid == 0;
    return own_or_root(st) || (office.group && rt::members_entry(st, *office.group));
}

// The owner's name for a box; the number of one the user database does not know.
std::string owner_name(uid_t uid)
{
    const std::optional<rt::UserEntry> owner = user_entry(uid);
    return owner ? owner->name : std::to_string(uid);
}

// The whole folder a remedy names for `path` (a file, or a folder when `folder`): the program
// folder when the path lies in it, else the folder itself or the file's own folder.
fs::path folder_to_name(const fs::path& path, bool folder)
{
    const fs::path program = program_folder().lexically_normal();
    const fs::path relative = path.lexically_normal().lexically_relative(program);
    if (!program.empty() && !relative.empty() && *relative.begin() != "..")
        return program;
    return folder ? path : path.parent_path();
}

// What follows the first line of a refusal for the owner. Root in an office is told to start the
// programs as an operator. An owner unknown here: outside an office the folder came from another
// computer (cp -a keeps the numbers of its users), and the remedy is one for the whole folder. In
// an office members come and go: a member who left (an entry of the office's group) counts as a
// member, so what is refused here is an entry of another group; it is named with its owner and
// the command of the office's tool that removes it, as the office's layout names it. Root never
// takes over the whole office: that would make every member's file, program and link root's as
// it stands.
std::string owner_tail(const fs::path& path, bool folder, const struct stat& st, const Office& office)
{
    if (!user_entry(st.st_uid) && !office.roots && !office.within)
        return ";" + std::string(kRestoredFolder) + ": vlasnik (" + std::to_string(st.st_uid)
               + ") ovde ne postoji;Neka root odjednom preuzme ceo folder:;chown -R root:root -- "
               + shell_path(folder_to_name(path, folder));
    if (!user_entry(st.st_uid) && !office.roots)
        return ";Vlasnik (" + std::to_string(st.st_uid) + ") ne postoji na ovom računaru, a " + (folder ? "folder" : "fajl")
               + " nije grupe operatera " + group_name(*office.within) + ";Neka root ukloni " + (folder ? "folder" : "fajl")
               + ":;" + office_tool_line(OfficeAct::Remove, path);
    if (office.roots)
        return ";" + office.folder.string() + ": " + kOperatorsFolder + " " + group_name(*office.roots)
               + ": root u njemu koristi samo svoje fajlove;Startujte programe kao operater, član grupe "
               + group_name(*office.roots) + ".";
    return "";
}

// The command line root types to remove what stands at `shown`: in an office (where the walk
// went through one, or the path's own folders hold one) the office's tool's.
std::string roots_removal(const fs::path& shown, const Office& office)
{
    return office.within ? office_tool_line(OfficeAct::Remove, shown) : root_removes_line(shown);
}

// `tail`: the remedy for the whole folder (owner_tail), when there is one.
std::string file_refused(const fs::path& file, const std::string& why, const std::string& tail = "")
{
    return file.string() + ": " + why + (tail.empty() ? ";Ovaj fajl sme da menja samo korisnik ovog računara ili root." : tail);
}

std::string system_reason(const fs::path& path, int error)
{
    return path.string() + ": " + std::strerror(error);
}

// Whether a user other than the owner may write the file or folder. In an office its group
// may (for a member: the members work together).
bool others_may_write(const struct stat& st, const Office& office)
{
    if (st.st_mode & S_IWOTH)
        return true;
    if (!(st.st_mode & S_IWGRP))
        return false;
    if (office.group && st.st_gid == *office.group)
        return false;
    return !group_is_owners(st);
}

// Why a user outside the office group may not work in the office folder, with the remedy.
std::string outsider_reason(const fs::path& folder, gid_t group)
{
    const std::optional<rt::UserEntry> me = user_entry(::geteuid());
    const std::string why = folder.string() + ": " + kOperatorsFolder + " " + group_name(group)
                            + ", a ovaj korisnik nije njen član;Programe u ovom folderu pokreću članovi grupe";
    if (!me)   // no name to give the command: the system does not know this user
        return why + ";(korisnik broj " + std::to_string(::geteuid()) + " nije upisan u korisnike ovog računara).";
    return why + ":;usermod -aG " + group_name(group) + " " + me->name + ";Zatim se korisnik ponovo prijavi.";
}

// Why files of the folder cannot be trusted whoever owns them; "" when they can. `office` is
// where the walk is above the folder, and becomes where it is in it. For a `program` a member
// walks an office as any folder: only where no other user may swap names.
std::string folder_breaks_rule(const fs::path& folder, const struct stat& st, Office& office, bool program)
{
    const std::optional<gid_t> given = rt::office_group(st);
    if (given && ::geteuid() == 0) {
        if (!office.roots)
            office = Office{std::nullopt, given, folder, given};
        // Every member may rename files in a folder the group may write that is not sticky:
        // one of root's own files of another folder of the office renamed to a marker's name
        // here, or a whole folder put in the place of root's, says nothing about what root
        // meant. Only a sticky folder keeps root's names root's.
        if (!(st.st_mode & S_ISVTX))
            return folder.string() + ": u folderu i drugi korisnici mogu da podmeću i preimenuju fajlove"
                   + owner_tail(folder, true, st, office);
        return "";
    }
    // A program is judged as outside an office: another member's file, or a name another
    // member may swap, never counts as a program to start (see check_program).
    if (given && rt::member_of(*given) && !program) {
        if (office.group != given)
            office = Office{given, std::nullopt, folder, given};
        return "";
    }
    if (given && rt::member_of(*given))
        office.within = given;
    if (given && !rt::member_of(*given))
        return outsider_reason(folder, *given);
    if (!owner_counts(st, office)) {
        const std::string tail = owner_tail(folder, true, st, office);
        return folder.string() + ": folder pripada drugom korisniku"
               + (tail.empty() ? ";Folder programa treba da pripada korisniku ovog računara ili root-u." : tail);
    }
    if (!(st.st_mode & S_ISVTX) && others_may_write(st, office)) {
        const std::string why = folder.string() + ": u folderu i drugi korisnici mogu da podmeću i preimenuju fajlove";
        // Root's folder in an office: root would change it by a path the members may change on
        // the way, and a folder the office works in stays the group's to write.
        if (office.within && st.st_uid == 0 && program)
            return why + ";Program se pokreće samo iz foldera u kome ga drugi ne mogu zameniti:;neka ga root postavi"
                         " u folder programa " + program_folder().lexically_normal().string() + ".";
        if (office.within && st.st_uid == 0)
            return why + ";Neka root zabrani ostalima upis u ovaj folder.";
        return why + ";Zaštitite folder (fajl tada sme da preimenuje ili obriše samo njegov vlasnik):;chmod +t -- "
               + shell_path(folder) + ";ili zabranite upis drugima:;chmod go-w -- " + shell_path(folder)
               + office_remedy(folder);
    }
    return "";
}

// Why a file (or a link) does not count by its owner or rights; "" when it does. `shown`
// names it as the caller knows it.
std::string entry_refused(const fs::path& shown, const struct stat& st, const Office& office, bool link)
{
    if (!owner_counts(st, office))
        return file_refused(shown, "fajl pripada drugom korisniku", owner_tail(shown, false, st, office));
    // The owner counts here: only root in an office is told more (that it uses its own alone).
    if (!link && others_may_write(st, office))
        return file_refused(shown, "fajl mogu da menjaju i drugi korisnici",
                            office.roots ? owner_tail(shown, false, st, office) : "");
    return "";
}

// Why a file that chooses what runs in this user's account (a program, or the settings that
// name one, `noun` "program" or "fajl") does not count by its owner or rights: "<path>: <noun>
// pripada korisniku <owner>" or "<path>: <noun> mogu da menjaju i drugi korisnici (vlasnik
// <owner>[, who else])", `who_else` naming the group or everyone; "" when it is root's or this
// user's own and no one but its owner may write it. Only root's and this user's count: another
// member's file in an office would choose for this user, whatever the group may do.
std::string not_own_alone(const fs::path& shown, const struct stat& st, const Office& office, const char* noun,
                          bool who_else)
{
    // A member who left (members_entry) is named as a member is, by the number her entries keep.
    const bool departed = !user_entry(st.st_uid) && office.within && rt::members_entry(st, *office.within);
    if (office.roots || (!user_entry(st.st_uid) && !departed))
        return entry_refused(shown, st, office, false);
    const std::string owner = owner_name(st.st_uid);
    if (!own_or_root(st))
        return shown.string() + ": " + noun + " pripada korisniku " + owner;
    if (!others_may_write(st, Office{}))
        return "";
    std::string whose = "vlasnik " + owner;
    if (who_else)
        whose += (st.st_mode & S_IWOTH) ? std::string(", svi korisnici smeju da ga menjaju")
                                        : ", grupa " + group_name(st.st_gid) + " sme da ga menja";
    return shown.string() + ": " + noun + " mogu da menjaju i drugi korisnici (" + whose + ")";
}

// Why a program to start does not count by its owner or rights (not_own_alone), with the
// remedy; "" when it counts.
std::string program_refused(const fs::path& shown, const struct stat& st, const Office& office)
{
    const std::string why = not_own_alone(shown, st, office, "program", false);
    if (why.empty() || office.roots || why.rfind(shown.string() + ": program ", 0) != 0)
        return why;
    // Root puts its own program there: one that others may have written is never made root's
    // as it stands (what they wrote would then run as root's choice).
    return why + ";Program koji ovaj program pokreće mora da pripada root-u ili ovom korisniku,"
                 " i samo njegov vlasnik sme da ga menja.;Neka ga root ukloni:;"
           + roots_removal(shown, office) + ";Zatim root na to ime postavlja svoj program, koji samo root sme da menja.";
}

// Why a settings file does not count where its keys choose a program to start (not_own_alone,
// naming who else may write it); "" when it does. The remedy is the caller's (it names the key).
std::string chooser_refused(const fs::path& shown, const struct stat& st, const Office& office)
{
    return not_own_alone(shown, st, office, "fajl", true);
}

// Why a document the programs hand to the desktop's opener (a help document, the scheme) does
// not count, naming what stands at its name and its owner, with the command that removes it;
// "" when it is a file of root's or this user's that only its owner may write. The opener runs
// in this user's account and chooses its program by what the file is: another member's file (or
// link) at the name would choose for this user what opens, and what it opens.
std::string document_refused(const fs::path& shown, const struct stat& st, const Office& office, bool link)
{
    if (office.roots)
        return entry_refused(shown, st, office, link);
    const std::optional<rt::UserEntry> owner = user_entry(st.st_uid);
    const std::string whose = owner ? owner->name : std::to_string(st.st_uid);
    std::string why;
    if (!own_or_root(st))
        why = shown.string() + ": " + (link ? "veza (symlink)" : "fajl") + " pripada korisniku " + whose;
    else if (!link && others_may_write(st, Office{}))
        why = shown.string() + ": fajl mogu da menjaju i drugi korisnici (vlasnik " + whose + ")";
    else if (!link && !S_ISREG(st.st_mode))
        why = shown.string() + ": na tom imenu nije običan fajl (vlasnik " + whose + ")";
    if (why.empty())
        return "";
    return why + ";Program daje na otvaranje samo fajl koji je postavio root ili ovaj korisnik,"
                 " a koji samo njegov vlasnik sme da menja.;Neka root ukloni ono što stoji na tom imenu:;"
           + roots_removal(shown, office);
}

// The parts of a path text, without empty ones and "." (the runtime's walk of a way to write
// takes a path apart the same way).
void push_parts(const std::string& path, std::deque<std::string>& todo) { rt::push_path_parts(path, todo); }

// An opened folder of the way down and its path for the box.
struct Folder {
    int fd;
    fs::path path;
    Office office;   // where the walk is in this folder
};

// The folders of the way, closed when the walk ends.
struct Way {
    std::vector<Folder> folders;
    ~Way()
    {
        for (const Folder& f : folders)
            ::close(f.fd);
    }
    void back_to(std::size_t count)
    {
        while (folders.size() > count) {
            ::close(folders.back().fd);
            folders.pop_back();
        }
    }
};

std::string link_text(int fd, std::string& text) { return rt::read_link_at(fd, text); }

// For root, why a file named in `folder` (or the link at its name) does not count where others
// may add names to that folder: sticky or not, they make names of their own there, or move in
// under a new name a file of root's from a folder they may write (a marker root never put
// there). "" for any other user, and where only root makes names in the folder.
std::string roots_names_refused(const Folder& folder)
{
    if (::geteuid() != 0)
        return "";
    struct stat st {};
    if (::fstat(folder.fd, &st) != 0)
        return system_reason(folder.path, errno);
    if (st.st_uid == 0 && rt::only_owner_names_in(st))
        return "";
    const std::string why = folder.path.string() + ": " + kNamesAdded;
    if (folder.office.roots)
        return why + owner_tail(folder.path, true, st, folder.office);
    return why + ";Root koristi samo fajlove iz foldera u koji niko drugi ne može da doda fajl"
                 " (chmod +t to ne sprečava):;chmod go-w -- " + shell_path(folder.path) + office_remedy(folder.path);
}

} // namespace

std::string office_outsider(const fs::path& folder)
{
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    const std::optional<gid_t> office = rt::office_group_at(fd);
    if (fd >= 0)
        ::close(fd);
    if (!office || ::geteuid() == 0 || rt::member_of(*office))
        return "";
    return outsider_reason(folder, *office);
}

bool whole_folder_reason(const std::string& reason)
{
    for (const char* tail : {kRestoredFolder, kOperatorsFolder}) {
        const std::size_t at = reason.find(tail);
        if (at != std::string::npos && reason.rfind(';', at) != std::string::npos)
            return true;
    }
    return false;
}

std::string once_key(const std::string& what, const std::string& reason)
{
    return what + '\n' + reason;
}

std::string office_remedy(const fs::path& folder)
{
    // A folder that is an office already: its layout changes nothing, so it mends nothing.
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    const bool office = rt::office_group_at(fd).has_value();
    if (fd >= 0)
        ::close(fd);
    if (office)
        return "";
    return ";Za rad više operatera neka root da folder njihovoj grupi (na primer kupon)"
           " skriptom iz izvornog koda programa:;bash scripts/office-layout.sh kupon " + shell_path(folder);
}

CheckedFile::CheckedFile(CheckedFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), refused_(std::move(other.refused_))
{
}

CheckedFile& CheckedFile::operator=(CheckedFile&& other) noexcept
{
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        refused_ = std::move(other.refused_);
    }
    return *this;
}

CheckedFile::~CheckedFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}

namespace {

// What a walk judges: a file that counts as any settings file or marker, a program to start,
// a settings file whose keys choose a program, or a document handed to the desktop's opener.
enum class Judged { File, Program, Chooser, Document };

// The walk of check_file, check_program and check_program_setting.
CheckedFile check(const fs::path& file, Judged judged)
{
    const bool program = judged != Judged::File;
    std::error_code ec;
    const fs::path whole = fs::absolute(file, ec);
    if (ec)
        return CheckedFile(-1, file.string() + ": " + ec.message());
    Way way;
    std::string refused;   // the first reason met on the way
    const auto refuse = [&](const std::string& why) {
        if (refused.empty())
            refused = why;
    };
    const auto from_root = [&]() -> bool {
        way.back_to(0);
        const int fd = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
        struct stat st {};
        if (fd < 0 || ::fstat(fd, &st) != 0) {
            refuse(system_reason("/", errno));
            if (fd >= 0)
                ::close(fd);
            return false;
        }
        Office office;
        refuse(folder_breaks_rule("/", st, office, program));
        way.folders.push_back({fd, "/", office});
        return true;
    };
    if (!from_root())
        return CheckedFile(-1, refused);
    std::deque<std::string> todo;
    push_parts(whole.string(), todo);
    if (todo.empty())
        return CheckedFile(-1, system_reason(whole, EISDIR));
    int links = 0;
    while (!todo.empty()) {
        const std::string name = todo.front();
        todo.pop_front();
        if (name == "..") {
            way.back_to(std::max<std::size_t>(1, way.folders.size() - 1));
            continue;
        }
        const Folder& folder = way.folders.back();
        const fs::path path = folder.path / name;
        const int fd = ::openat(folder.fd, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) {
            // Gone at this step: not there, whatever was found before.
            if (errno == ENOENT)
                return CheckedFile();
            return CheckedFile(-1, refused.empty() ? system_reason(path, errno) : refused);
        }
        struct stat st {};
        if (::fstat(fd, &st) != 0) {
            const int error = errno;
            ::close(fd);
            return CheckedFile(-1, refused.empty() ? system_reason(path, error) : refused);
        }
        if (S_ISLNK(st.st_mode)) {
            // A link of another user's counts for nothing, whatever it leads to.
            std::string target;
            const std::string theirs = judged == Judged::Document && todo.empty()
                                           ? document_refused(file, st, folder.office, true)
                                           : entry_refused(todo.empty() ? file : path, st, folder.office, true);
            std::string failed = theirs.empty() ? link_text(fd, target) : "";
            ::close(fd);
            if (!theirs.empty())
                return CheckedFile(-1, refused.empty() ? theirs : refused);
            if (todo.empty())
                refuse(roots_names_refused(folder));
            if (failed.empty() && ++links > kMostLinks)
                failed = std::strerror(ELOOP);
            if (!failed.empty())
                return CheckedFile(-1, refused.empty() ? path.string() + ": " + failed : refused);
            if (!target.empty() && target[0] == '/' && !from_root())
                return CheckedFile(-1, refused);
            push_parts(target, todo);
            continue;
        }
        if (!todo.empty()) {
            if (!S_ISDIR(st.st_mode)) {
                ::close(fd);
                return CheckedFile(-1, refused.empty() ? system_reason(path, ENOTDIR) : refused);
            }
            Office office = folder.office;
            refuse(folder_breaks_rule(path, st, office, program));
            way.folders.push_back({fd, path, office});
            continue;
        }
        // The file is named as the caller knows it, also when a link led to it.
        refuse(judged == Judged::Program    ? program_refused(file, st, folder.office)
               : judged == Judged::Chooser  ? chooser_refused(file, st, folder.office)
               : judged == Judged::Document ? document_refused(file, st, folder.office, false)
                                            : entry_refused(file, st, folder.office, false));
        if (!S_ISDIR(st.st_mode))
            refuse(roots_names_refused(folder));
        return CheckedFile(fd, refused);
    }
    // The path ended in ".." or a link to "/": a folder, not a file.
    return CheckedFile(-1, refused.empty() ? system_reason(whole, EISDIR) : refused);
}

} // namespace

CheckedFile check_file(const fs::path& file)
{
    return check(file, Judged::File);
}

CheckedFile check_program(const fs::path& file)
{
    return check(file, Judged::Program);
}

CheckedFile check_program_setting(const fs::path& file)
{
    return check(file, Judged::Chooser);
}

CheckedFile check_document(const fs::path& file)
{
    return check(file, Judged::Document);
}

std::string untrusted_file(const fs::path& file)
{
    return check_file(file).refused();
}

int open_for_reading(const CheckedFile& file)
{
    if (file.fd() < 0) {
        errno = ENOENT;
        return -1;
    }
    // Only a regular file: opening a device can do something by itself.
    struct stat st {};
    if (::fstat(file.fd(), &st) != 0)
        return -1;
    if (!S_ISREG(st.st_mode)) {
        errno = EINVAL;
        return -1;
    }
    // The descriptor's own entry reopens the very file it holds, not a name.
    const std::string self = "/proc/self/fd/" + std::to_string(file.fd());
    return ::open(self.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

void untrusted_file_box(const std::string& what, const std::string& reason)
{
    C__GRESKA(what + ";" + reason, "STOP");
}

void untrusted_file_box_once(const std::string& what, const std::string& reason)
{
    if (proc().refused_shown.insert(once_key(what, reason)).second)
        untrusted_file_box(what, reason);
}

std::optional<std::string> read_checked_file(const fs::path& file, std::string& refused, std::size_t most_bytes)
{
    const CheckedFile checked = check_file(file);
    refused = checked.refused();
    if (!checked.counts())
        return std::nullopt;
    const int fd = open_for_reading(checked);
    if (fd < 0) {
        refused = system_reason(file, errno);
        return std::nullopt;
    }
    std::string bytes;
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 || bytes.size() + static_cast<std::size_t>(n) > most_bytes) {
            refused = system_reason(file, n < 0 ? errno : EFBIG);
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0)
            break;
        bytes.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return bytes;
}

} // namespace osnovka
