#include "platform/osnovka/office_tool.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/osnovka/folders.h"
#include "platform/osnovka/ini.h"
#include "runtime/dbf_file.h"
#include "runtime/error.h"
#include "runtime/file_rights.h"
#include "runtime/owners.h"

namespace osnovka {

namespace {

const char* verb(OfficeAct act)
{
    switch (act) {
    case OfficeAct::Open:
        return "--open";
    case OfficeAct::Remove:
        return "--remove";
    case OfficeAct::Settings:
        return "--settings";
    }
    return "";
}

// The path absolute (from the current folder), without "." and ".." nor a closing separator.
std::string whole_path(const std::filesystem::path& path)
{
    std::error_code ec;
    const std::filesystem::path whole = std::filesystem::absolute(path, ec);
    std::string text = (ec ? path : whole).lexically_normal().string();
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

std::string not_installed()
{
    return "(alat " + std::string(kOfficeTool) + " nije instaliran kao root-ov u " + whole_path(program_folder())
           + ": neka root ponovo instalira programe, scripts/install.sh)";
}

std::string sudo_tool(const std::filesystem::path& tool) { return "sudo " + shell_quoted(whole_path(tool)); }

// Whether the folder opened as `folder_fd` holds the office's tool as root's: a regular file of
// one name that neither its group nor others may write, and root may run it.
bool roots_tool_at(int folder_fd)
{
    struct stat st {};
    return ::fstatat(folder_fd, kOfficeTool, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) && st.st_uid == 0
           && st.st_nlink == 1 && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0 && (st.st_mode & S_IXUSR) != 0;
}

// A folder of an office as its layout leaves it: root's, a group (not root's) may write it,
// others may not (an_office_folder in the tool).
bool an_office_folder(const struct stat& st)
{
    return S_ISDIR(st.st_mode) && st.st_uid == 0 && st.st_gid != 0 && (st.st_mode & S_IWGRP) && !(st.st_mode & S_IWOTH);
}

// A folder above an office: only root may change it, or it is sticky (above_ok in the tool).
bool above_ok(const struct stat& st)
{
    const bool others = (st.st_mode & S_IWOTH) || ((st.st_mode & S_IWGRP) && !rt::group_is_owners(st));
    return st.st_uid == 0 && (!others || (st.st_mode & S_ISVTX));
}

// The group of the program folder's office: the program folder an office's folder that holds
// the tool as root's.
std::optional<gid_t> program_office_group()
{
    const int fd = ::open(program_folder().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat st {};
    const bool office = ::fstat(fd, &st) == 0 && an_office_folder(st) && roots_tool_at(fd);
    ::close(fd);
    return office ? std::optional<gid_t>(st.st_gid) : std::nullopt;
}

std::string owner_of(uid_t uid)
{
    const std::optional<rt::UserEntry> owner = rt::user_entry(uid);
    return owner ? owner->name : std::to_string(uid);
}

// What the programs know a file at `parts` (its names below the office's folder) as, in the
// words of a box: "tabela", "indeks", "datoteka za zaključavanje", "podešavanja" (a settings file
// at a name the programs read: at the program folder's top, `program`, OSNOVKA.INI, KUPON1.INI,
// KUPON1_prenos.INI, KUPON.INI; below it KORENDIR.INI); "" for a name no program reads as a file
// of the office. Names in any case (file_kind in the tool).
std::string file_kind(const std::vector<std::string>& parts, bool program)
{
    std::string name;
    for (char c : parts.back())
        name += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    const auto ends = [&](std::string_view end) { return name.size() >= end.size() && name.ends_with(end); };
    if (ends(".dbf"))
        return "tabela";
    if (ends(".ntx"))
        return "indeks";
    if (name == "kupon.lck")
        return "datoteka za zaključavanje";
    const bool top = program && parts.size() == 1;
    if (top && (name == "osnovka.ini" || name == "kupon1.ini" || name == "kupon1_prenos.ini" || name == "kupon.ini"))
        return "podešavanja";
    if (!top && name == "korendir.ini")
        return "podešavanja";
    return "";
}

unsigned u16(std::string_view b, std::size_t at)
{
    return static_cast<unsigned char>(b[at]) | (static_cast<unsigned>(static_cast<unsigned char>(b[at + 1])) << 8);
}
unsigned long u32(std::string_view b, std::size_t at) { return u16(b, at) | (static_cast<unsigned long>(u16(b, at + 2)) << 16); }

bool all_digits(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Whether a name is a removed member's user folder the layout set aside:
// "<name>.removed-uid-<uid>", or with ".<n>" after it (SET_ASIDE in the tool).
bool removed_members_folder(std::string_view name)
{
    constexpr std::string_view mark = ".removed-uid-";
    for (std::size_t at = name.find(mark); at != std::string_view::npos; at = name.find(mark, at + 1)) {
        const std::string_view rest = name.substr(at + mark.size());
        const std::size_t dot = rest.find('.');
        const std::string_view uid = rest.substr(0, dot);
        const std::string_view n = dot == std::string_view::npos ? "0" : rest.substr(dot + 1);
        if (!uid.empty() && all_digits(uid) && !n.empty() && all_digits(n))
            return true;
    }
    return false;
}

// Whether a file's beginning (of `size` bytes) reads as a dBASE table: the table engine's own
// reading of its header (reads_as_table in the tool takes at least every header it takes).
bool reads_as_table(std::string_view head, off_t size)
{
    try {
        return size >= static_cast<off_t>(rt::parse_dbf_header(head, "").header_len);
    } catch (const rt::Error&) {
        return false;
    }
}

bool page_at(unsigned long offset, off_t size)
{
    return offset % 1024 == 0 && offset >= 1024 && static_cast<off_t>(offset) < size;
}

// Whether a file's beginning (of `size` bytes) reads as a Clipper NTX index (reads_as_index in
// the tool).
bool reads_as_index(std::string_view head, off_t size)
{
    if (size < 2048 || size % 1024 != 0 || head.size() < 1024 || (u16(head, 0) != 6 && u16(head, 0) != 3))
        return false;
    const unsigned item = u16(head, 12), key = u16(head, 14), decimals = u16(head, 16), most = u16(head, 18),
                   half = u16(head, 20);
    const std::size_t end = head.substr(22, 256).find('\0');
    return key >= 1 && key <= 256 && item == key + 8 && decimals <= key && most >= 2
           && 2 + (most + 1) * (2 + item) <= 1024 && half <= most && end != std::string_view::npos && end > 0
           && page_at(u32(head, 4), size) && (u32(head, 8) == 0 || page_at(u32(head, 8), size));
}

// Whether a file's bytes are the lock file's as the programs write it: empty, or their one line
// (app/folder_lock_file.cpp writes it; reads_as_lock_file in the tool).
bool reads_as_lock_file(std::string_view head, off_t size)
{
    if (static_cast<off_t>(head.size()) != size)
        return false;
    constexpr std::string_view empty_list = "KUPON.LCK napravljen dok radna lista KUPON1.DBF nije imala kupone, datoteka ";
    if (head.starts_with(empty_list) && head.ends_with("\r\n")) {
        const std::string_view file = head.substr(empty_list.size(), head.size() - empty_list.size() - 2);
        return !file.empty() && file.size() <= 20 && all_digits(file);
    }
    return head.empty() || head == "KUPON.LCK napravljen ponovo dok je radna lista KUPON1.DBF imala kupone\r\n";
}

// Whether a file's beginning (of `size` bytes) reads as settings (reads_as_settings), no larger
// than any settings file. Where only the beginning was read, its last line, cut short, is not
// judged (reads_as_settings in the tool).
bool settings_begin(std::string_view head, off_t size)
{
    if (size > static_cast<off_t>(kIniMostBytes))
        return false;
    if (size > static_cast<off_t>(head.size()))
        head = head.substr(0, head.find_last_of("\r\n") + 1);
    return reads_as_settings(head);
}

// The office folder an entry is judged in where the tool does not reach it (not installed, no
// office of its): the program folder when the entry lies below it, else its own folder.
ToolOffice judged_office(const std::filesystem::path& whole)
{
    ToolOffice office;
    const std::filesystem::path program = std::filesystem::path(whole_path(program_folder()));
    const std::filesystem::path relative = whole.lexically_relative(program);
    const bool below = !relative.empty() && *relative.begin() != ".." && relative != ".";
    office.folder = below ? program : whole.parent_path();
    office.program = below;
    office.group = rt::office_above(whole).value_or(0);
    return office;
}

} // namespace

std::optional<ToolOffice> tool_office(const std::filesystem::path& entry)
{
    const std::filesystem::path whole(whole_path(entry));
    std::filesystem::path folder = whole.root_path();
    bool tool_above = false;
    const std::filesystem::path way = whole.parent_path().relative_path();
    for (auto part = way.begin();; ++part) {
        struct stat here {};
        if (::lstat(folder.c_str(), &here) != 0)
            return std::nullopt;
        // A link on the way above the office counts only as root's: the tool follows no other.
        if (S_ISLNK(here.st_mode) && here.st_uid != 0)
            return std::nullopt;
        const int fd = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        struct stat st {};
        if (fd < 0 || ::fstat(fd, &st) != 0) {
            if (fd >= 0)
                ::close(fd);
            return std::nullopt;
        }
        const bool holds = roots_tool_at(fd);
        ::close(fd);
        // The first office's folder on the way is the office, where the office made or uses it.
        if (folder != folder.root_path() && an_office_folder(st)) {
            if (!tool_above && !holds && program_office_group() != st.st_gid)
                return std::nullopt;
            return ToolOffice{folder, st.st_gid, holds};
        }
        if (!above_ok(st))
            return std::nullopt;
        tool_above = tool_above || holds;
        if (part == way.end())
            return std::nullopt;
        folder /= *part;
    }
}

OfficeOpening office_opening(const std::filesystem::path& entry)
{
    const std::filesystem::path whole(whole_path(entry));
    const ToolOffice office = tool_office(whole).value_or(judged_office(whole));
    std::vector<std::string> parts;
    for (const std::filesystem::path& part : whole.lexically_relative(office.folder))
        parts.push_back(part.string());
    if (parts.empty())
        parts.push_back(whole.filename().string());
    const auto never = [](std::string why) { return OfficeOpening{Opening::Never, std::move(why)}; };
    struct stat st {};
    if (::lstat(whole.c_str(), &st) != 0)
        return never("nema ga");
    std::string first;
    for (char c : parts.front())
        first += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    const bool roots_by_place = first == "report" || first == "root"
                                || (parts.size() == 1
                                    && (first == "kupon1" || first == "kupon1_prenos" || first == "database_change"
                                        || first == "korendir9.dll" || first == "kupon1.pdf" || first == "adsno"
                                        || first == kOfficeTool || first.ends_with(".so")
                                        || first.find(".so.") != std::string::npos));
    if (office.program && roots_by_place)
        return never("ostaje root-ov po svom mestu (programi, biblioteke, uputstvo, ADSNO, alat, REPORT/, root/)");
    if (S_ISLNK(st.st_mode))
        return never("veza (link) korisnika " + owner_of(st.st_uid) + "; alat ne otvara vezu");
    if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))
        return never("nije ni fajl ni folder");
    if (S_ISREG(st.st_mode) && st.st_nlink != 1)
        return never("fajl sa " + std::to_string(st.st_nlink) + " imena (hard link); alat otvara samo fajl sa jednim imenom");
    if (S_ISREG(st.st_mode) && (st.st_mode & (S_ISUID | S_ISGID)))
        return never("fajl sa set-id pravom; alat takav fajl ne otvara grupi");
    if (st.st_uid != 0 && !rt::members_entry(st, office.group))
        return never("pripada korisniku " + owner_of(st.st_uid) + ", koji nije član grupe " + rt::group_name(office.group));
    if (S_ISDIR(st.st_mode)) {
        if (st.st_uid == 0 && !(st.st_mode & 077))
            return never("folder korisnika root u koji samo root sme da uđe; alat takav folder ne otvara grupi");
        if (office.program) {
            struct stat top {};
            const bool there = parts.size() == 1 ? (top = st, true)
                                                 : ::lstat((office.folder / parts.front()).c_str(), &top) == 0;
            if (!there || !S_ISDIR(top.st_mode)
                || (top.st_uid == 0 && first != "firme" && !removed_members_folder(parts.front())))
                return never("nije folder kancelarije (FIRME/, folderi operatera i ono što je u njima)");
        }
        return {Opening::Opens, ""};
    }
    const std::string kind = file_kind(parts, office.program);
    if (kind.empty())
        return never("fajl korisnika " + owner_of(st.st_uid) + " pod imenom koje programi kancelarije ne čitaju");
    // Whether the office's group reads the file already (group_reads in the tool).
    const bool readers = st.st_gid == office.group ? (st.st_mode & S_IRGRP) != 0
                                                   : (st.st_mode & S_IROTH) && (st.st_mode & S_IRGRP);
    if (kind == "podešavanja") {
        if (st.st_uid == 0 && !readers)
            return {Opening::ShowsFirst, ""};
    } else if (st.st_uid == 0 && !(st.st_mode & 077))
        return never("fajl korisnika root koji samo root sme da čita i piše; alat takav fajl nikad ne otvara grupi");
    // Bytes the group cannot read yet are their owner's: the tool shows them to root before it
    // opens them (a lock file's bytes are the programs' one line, nobody's own).
    const Opening unread = readers || kind == "datoteka za zaključavanje" ? Opening::IfItIs : Opening::ShowsFirst;
    const Opening read = unread == Opening::ShowsFirst ? Opening::ShowsFirst : Opening::Opens;
    const int fd = ::open(whole.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat opened {};
    if (fd < 0 || ::fstat(fd, &opened) != 0 || opened.st_dev != st.st_dev || opened.st_ino != st.st_ino) {
        if (fd >= 0)
            ::close(fd);
        return {unread, kind};
    }
    std::string head(65536, '\0');
    const ssize_t n = ::pread(fd, head.data(), head.size(), 0);
    ::close(fd);
    if (n < 0)
        return {unread, kind};
    head.resize(static_cast<std::size_t>(n));
    const bool is = kind == "tabela"        ? reads_as_table(head, opened.st_size)
                    : kind == "indeks"      ? reads_as_index(head, opened.st_size)
                    : kind == "podešavanja" ? settings_begin(head, opened.st_size)
                                            : reads_as_lock_file(head, opened.st_size);
    if (!is)
        return never("fajl nije " + kind + " (njegov sadržaj se ne čita kao " + kind + "), i programi ga ne čitaju");
    return {read, read == Opening::ShowsFirst ? kind : ""};
}

std::string shell_path(const std::filesystem::path& path) { return shell_quoted(whole_path(path)); }

std::filesystem::path office_tool()
{
    const std::filesystem::path tool = (program_folder() / kOfficeTool).lexically_normal();
    const int fd = ::open(tool.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return {};
    struct stat st {};
    const bool roots = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == 0 && st.st_nlink == 1
                       && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0 && (st.st_mode & S_IXUSR) != 0;
    ::close(fd);
    return roots ? tool : std::filesystem::path();
}

std::string office_tool_line(OfficeAct act, const std::filesystem::path& path)
{
    const std::filesystem::path tool = office_tool();
    if (tool.empty())
        return not_installed();
    if (!tool_office(path))
        return "(alat " + std::string(kOfficeTool) + " ne radi van kancelarije, a " + whole_path(path)
               + " nije u njoj: nijedan folder na putu do njega nije folder kancelarije " + whole_path(program_folder())
               + ")";
    return sudo_tool(tool) + " " + verb(act) + " " + shell_path(path);
}

std::string set_aside_line(const std::filesystem::path& folder)
{
    const std::string whole = whole_path(folder);
    std::string free = whole + ".SKLONJEN";
    for (int n = 2; n < 1000; ++n) {
        struct stat st {};
        if (::lstat(free.c_str(), &st) != 0 && errno == ENOENT)
            break;
        free = whole + ".SKLONJEN." + std::to_string(n);
    }
    return "mv -T --no-clobber -- " + shell_quoted(whole) + " " + shell_quoted(free);
}

std::string root_removes_line(const std::filesystem::path& path, bool folder)
{
    if (rt::office_above(path))
        return office_tool_line(OfficeAct::Remove, path);
    return std::string("sudo rm ") + (folder ? "-r " : "") + "-- " + shell_path(path);
}

std::string office_layout_line(gid_t group, const std::string& user)
{
    const std::filesystem::path tool = office_tool();
    if (tool.empty())
        return not_installed();
    return sudo_tool(tool) + " " + rt::group_name(group) + " " + shell_path(program_folder()) + " " + shell_quoted(user);
}

} // namespace osnovka
