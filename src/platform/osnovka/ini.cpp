#include "platform/osnovka/ini.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <string_view>

#include "platform/osnovka/closed_files.h"
#include "platform/osnovka/messages.h"
#include "platform/osnovka/office_tool.h"
#include "platform/osnovka/paths.h"
#include "platform/osnovka/program.h"
#include "platform/osnovka/process.h"
#include "platform/osnovka/folders.h"
#include "platform/osnovka/trusted_files.h"
#include "runtime/codepage.h"
#include "runtime/error.h"
#include "runtime/file_rights.h"
#include "runtime/filelock.h"
#include "runtime/files.h"
#include "runtime/text.h"

namespace osnovka {

namespace {

enum class LineKind { Other, Section, Key };

// A line of the file. The bytes are kept as read, so a line that is not written goes back
// byte for byte (also bytes that code page 1250 leaves undefined); names and values are
// decoded for comparison and reading.
struct IniLine {
    std::string bytes;     // the line as read (code page 1250), without its line end
    LineKind kind = LineKind::Other;
    std::string name;      // section name or key, trimmed (UTF-8)
    std::string value;     // key value, trimmed (UTF-8)
    std::string name_bytes;  // the key as written in the file, trimmed
};

std::string trim_blanks(const std::string& s)
{
    std::size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos)
        return "";
    std::size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

bool same_name(const std::string& a, const std::string& b)
{
    return rt::UPPER(a) == rt::UPPER(b);
}

IniLine parse_line(const std::string& bytes)
{
    IniLine line{bytes, LineKind::Other, "", "", ""};
    std::string t = trim_blanks(bytes);
    if (t.empty() || t[0] == ';' || t[0] == '#')
        return line;
    if (t[0] == '[') {
        std::size_t close = t.find(']');
        if (close != std::string::npos) {
            line.kind = LineKind::Section;
            line.name = rt::from_cp1250(trim_blanks(t.substr(1, close - 1)));
        }
        return line;
    }
    std::size_t eq = t.find('=');
    if (eq != std::string::npos) {
        line.kind = LineKind::Key;
        line.name_bytes = trim_blanks(t.substr(0, eq));
        line.name = rt::from_cp1250(line.name_bytes);
        line.value = rt::from_cp1250(trim_blanks(t.substr(eq + 1)));
    }
    return line;
}

// A line made by a write, from UTF-8 text that code page 1250 can hold.
IniLine new_line(const std::string& text)
{
    return parse_line(rt::to_cp1250(text));
}

// What a path that is not a regular file is, for the box.
std::string not_regular(mode_t mode)
{
    if (S_ISFIFO(mode))
        return "na mestu fajla je imenovana cev (FIFO), a ne običan fajl";
    if (S_ISDIR(mode))
        return "na mestu fajla je folder, a ne običan fajl";
    return "na mestu fajla je uređaj ili drugi poseban fajl, a ne običan fajl";
}

std::string too_large(off_t size)
{
    return "fajl ima " + std::to_string(size) + " bajtova, a INI fajl sme da ima najviše "
           + std::to_string(kIniMostBytes) + " bajtova (1 MB)";
}

// The bytes of a regular file already open; false with the reason when it is no regular
// file or larger than any settings file (so a huge file neither holds the start nor fills
// the memory).
bool read_open_file(int fd, std::string& bytes, std::string& error)
{
    bytes.clear();
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        error = std::strerror(errno);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        error = not_regular(st.st_mode);
        return false;
    }
    if (static_cast<std::uintmax_t>(st.st_size) > kIniMostBytes) {
        error = too_large(st.st_size);
        return false;
    }
    char buf[8192];
    for (;;) {
        const ssize_t got = ::read(fd, buf, sizeof buf);
        if (got > 0) {
            bytes.append(buf, static_cast<std::size_t>(got));
            if (bytes.size() > kIniMostBytes) {   // grew while it was read
                error = too_large(static_cast<off_t>(bytes.size()));
                bytes.clear();
                return false;
            }
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            error = std::strerror(errno);
        return got == 0;
    }
}

// The byte-order mark an editor may put before a file saved as UTF-8.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The lines of the file. A byte-order mark is read past (the first section is still one) and
// kept with the first line's bytes, so a write leaves it where it was.
std::vector<IniLine> lines_of(const std::string& bytes)
{
    std::vector<IniLine> lines;
    for (const std::string& line : rt::SPLIT_LINES(bytes)) {
        if (lines.empty() && line.rfind(kByteOrderMark, 0) == 0) {
            lines.push_back(parse_line(line.substr(kByteOrderMark.size())));
            lines.back().bytes = line;
            continue;
        }
        lines.push_back(parse_line(line));
    }
    return lines;
}

bool sticky_folder(const std::filesystem::path& file)
{
    struct stat st {};
    const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
    return ::stat(folder.c_str(), &st) == 0 && (st.st_mode & S_ISVTX);
}

} // namespace

bool reads_as_settings(std::string_view bytes)
{
    if (bytes.find('\0') != std::string_view::npos)
        return false;
    const std::vector<IniLine> lines = lines_of(std::string(bytes));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const IniLine& line = lines[i];
        const bool mark = i == 0 && line.bytes.rfind(kByteOrderMark, 0) == 0;
        const std::string t = trim_blanks(line.bytes.substr(mark ? kByteOrderMark.size() : 0));
        if (line.kind == LineKind::Section || (line.kind == LineKind::Key && !line.name_bytes.empty()) || t.empty()
            || t[0] == ';' || t[0] == '#')
            continue;
        return false;
    }
    return true;
}

std::string roots_settings_remedy(const std::filesystem::path& file, const std::string& chosen)
{
    const std::string own = ";Neka root umesto njega napiše svoj fajl, koji samo root sme da menja";
    const std::string choice = chosen.empty() ? "" : " (" + chosen + "=...)";
    if (!rt::office_above(file)) {
        if (chosen.empty())
            return ";Neka root umesto njega napiše svoj fajl:;sudo rm -- " + shell_path(file) + ";sudoedit " + shell_path(file);
        return own + ", i u njemu izabere program" + choice + ":;sudo rm -- " + shell_path(file) + ";sudoedit "
               + shell_path(file) + ";Ostala podešavanja root tada upisuje iznova, i menja ih samo root.";
    }
    if (office_tool().empty())
        return own + ":;" + office_tool_line(OfficeAct::Settings, file);
    // A file the programs read for every other key (the office's shared settings): the office's
    // tool writes root's file from it, so every operator's start keeps the data root, the paths
    // and the rest, but never the programs others chose.
    if (!chosen.empty())
        return own + ":;" + office_tool_line(OfficeAct::Settings, file)
               + ";Root-ov fajl zadržava ostala podešavanja ovog fajla, bez programa koje bira ([SISTEM] editor i"
                 " tastatura).;Program root zatim bira sam"
               + choice + ":;sudoedit " + shell_path(file);
    // A file that does not count at all was read for nothing: root's own starts empty, and none
    // of what others wrote becomes root's.
    return own + ":;" + office_tool_line(OfficeAct::Remove, file) + ";sudoedit " + shell_path(file);
}

namespace {

// Why the file does not count, naming it, with the remedy: for a file that does not count by
// its owner or rights, root writes its own in its place (never takes over what others wrote as
// it stands: it may name programs to start); a folder's reason carries its own remedy (and so
// does a folder whose whole remedy the reason names already, see whole_folder_reason). In a
// sticky folder several users' settings files cannot replace one another: the office is the
// way there.
std::string reason_with_remedy(const std::filesystem::path& file, const std::string& refused)
{
    if (refused.rfind(file.string() + ": ", 0) != 0)
        return file.string() + ";" + refused;
    if (refused.rfind(file.string() + ": fajl ", 0) != 0 || whole_folder_reason(refused))
        return refused;
    std::string remedy = roots_settings_remedy(file);
    // An entry of a user unknown in an office names the tool's removal already (or that the tool
    // is not installed): not twice.
    const std::string removal = ";" + office_tool_line(OfficeAct::Remove, file);
    if (refused.find(removal) != std::string::npos) {
        if (office_tool().empty())
            remedy.clear();
        else if (const std::size_t at = remedy.find(removal); at != std::string::npos)
            remedy.erase(at, removal.size());
    }
    remedy = refused + remedy;
    if (sticky_folder(file))
        remedy += office_remedy(file.parent_path());
    return remedy;
}

// A box at most once per start for one file (read or written: the first says that the file is
// neither used nor written), never for another file of its folder.
void box_once(const std::string& what, const std::filesystem::path& file, const std::string& refused)
{
    const std::string reason = reason_with_remedy(file, refused);
    if (proc().refused_shown.insert(once_key(file.string(), reason)).second)
        untrusted_file_box(what, reason);
}

// Writers of a settings file take this byte of it for writing, readers for reading (an
// open-file-description lock, past the end of any settings file): a file written in place is
// never read half-written by a program that is running, and two writers never cross.
constexpr off_t kWritersByte = 0x7FFFFFF2;

// Takes the writers' byte (F_WRLCK or F_RDLCK), waiting a few seconds at most for a writer that
// holds it (a settings file is written in a moment); false when it stayed held.
bool lock_writers(int fd, short type)
{
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = kWritersByte;
    fl.l_len = 1;
    for (int tries = 0; tries < 500; ++tries) {
        if (::fcntl(fd, F_OFD_SETLK, &fl) == 0)
            return true;
        if (errno != EAGAIN && errno != EACCES && errno != EINTR)
            return false;
        const struct timespec pause {0, 10 * 1000 * 1000};
        ::nanosleep(&pause, nullptr);
    }
    return false;
}

void lock_writers_off(int fd)
{
    struct flock fl {};
    fl.l_type = F_UNLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = kWritersByte;
    fl.l_len = 1;
    ::fcntl(fd, F_OFD_SETLK, &fl);
}

// A settings file that cannot be renamed over (another user's, or root's, in a sticky folder:
// only a file's owner renames it there) is written in place, on the judged file. So that a
// kill in the middle loses nothing, the whole new text goes first to a copy beside it
// (".KUPON1.INI.kopija"), closed by a line that names its length and sum; then the file is
// written; then the copy is emptied. A complete copy therefore means the file may be half
// written: it is read instead of the file, and the next write starts from it.
std::filesystem::path copy_beside(const std::filesystem::path& file)
{
    return file.parent_path() / ("." + file.filename().string() + ".kopija");
}

constexpr std::string_view kCopyEnd = ";kopija-cela ";

std::uint64_t text_sum(const std::string& bytes)
{
    std::uint64_t sum = 14695981039346656037ull;   // FNV-1a
    for (const char c : bytes)
        sum = (sum ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return sum;
}

std::string copy_text(const std::string& bytes)
{
    char end[64];
    std::snprintf(end, sizeof end, "%zu %016llx\r\n", bytes.size(), static_cast<unsigned long long>(text_sum(bytes)));
    return bytes + std::string(kCopyEnd) + end;
}

// The text a copy holds when it is complete; nullopt when it is empty or was cut short.
std::optional<std::string> whole_copy(const std::string& copy)
{
    if (copy.size() < 2 || copy.compare(copy.size() - 2, 2, "\r\n") != 0)
        return std::nullopt;
    const std::size_t line = copy.rfind("\r\n", copy.size() - 3);
    const std::size_t at = line == std::string::npos ? 0 : line + 2;
    if (copy.compare(at, kCopyEnd.size(), kCopyEnd) != 0)
        return std::nullopt;
    std::size_t size = 0;
    unsigned long long sum = 0;
    const std::string end = copy.substr(at + kCopyEnd.size());
    if (std::sscanf(end.c_str(), "%zu %llx", &size, &sum) != 2 || size != at)
        return std::nullopt;
    std::string bytes = copy.substr(0, at);
    if (text_sum(bytes) != sum)
        return std::nullopt;
    return bytes;
}

std::string owner_name(uid_t uid)
{
    const std::optional<rt::UserEntry> owner = rt::user_entry(uid);
    return owner ? owner->name : std::to_string(uid);
}

// Why the copy beside the file (copy_beside, `st` its inode) does not stand for the file
// (`file_st`): only a writer of the file in place leaves one, so it counts only as the file
// would. Its owner is one who may write the file (the file's owner, or a member of the group the
// file lets write it), it is a plain file of one name, and nobody may write it who may not write
// the file: beside root's own settings, only root's own copy. "" when it stands for the file;
// else why not, naming the copy, its owner and the file, with the command that removes it.
std::string copy_refused(const std::filesystem::path& file, const struct stat& file_st, const struct stat& st)
{
    const std::filesystem::path copy = copy_beside(file);
    const bool group_writes_file = (file_st.st_mode & S_IWGRP) != 0;
    std::string why;
    if (!S_ISREG(st.st_mode) || st.st_nlink != 1)
        why = "kopija nije običan fajl sa jednim imenom";
    else if (st.st_uid != file_st.st_uid && !(group_writes_file && rt::owner_in_group(st.st_uid, file_st.st_gid)))
        why = "kopiju je napravio korisnik " + owner_name(st.st_uid) + ", a fajl sme da menja samo "
              + owner_name(file_st.st_uid) + (group_writes_file ? " i grupa " + rt::group_name(file_st.st_gid) : "");
    else if (((st.st_mode & S_IWGRP) && !(group_writes_file && st.st_gid == file_st.st_gid))
             || ((st.st_mode & S_IWOTH) && !(file_st.st_mode & S_IWOTH)))
        why = "kopiju mogu da menjaju i korisnici koji ne smeju da menjaju fajl (vlasnik kopije "
              + owner_name(st.st_uid) + ")";
    if (why.empty())
        return "";
    return copy.string() + ": " + why + ";Kopija se ne koristi; program čita sam fajl " + file.string()
           + ".;Neka root ukloni kopiju:;" + root_removes_line(copy);
}

// The complete copy beside the file (the file judged as `file_fd`), when one is there and
// stands for the file: it counts as a file of the folder (trusted_files.h) and as the file
// itself would (copy_refused). nullopt otherwise; a complete copy that does not stand for the
// file is left as it is, and `refused` (when given) says why.
std::optional<std::string> pending_copy(const std::filesystem::path& file, int file_fd, std::string* refused = nullptr)
{
    struct stat file_st {};
    if (file_fd < 0 || ::fstat(file_fd, &file_st) != 0)
        return std::nullopt;
    const CheckedFile copy = check_file(copy_beside(file));
    const int fd = open_for_reading(copy);
    if (fd < 0)
        return std::nullopt;
    struct stat st {};
    std::string bytes;
    std::string error;
    const bool read = ::fstat(fd, &st) == 0 && read_open_file(fd, bytes, error);
    ::close(fd);
    std::optional<std::string> whole = read ? whole_copy(bytes) : std::nullopt;
    if (!whole)
        return std::nullopt;
    // The copy's own reason names its owner and what removes it; a folder's is the check's.
    std::string why = copy_refused(file, file_st, st);
    if (why.empty())
        why = copy.refused();
    if (why.empty())
        return whole;
    if (refused)
        *refused = why;
    return std::nullopt;
}

// A copy beside the file that is not whole (a writer killed while it wrote or emptied it) says
// nothing: the first look of this program at the file removes it where it is this user's,
// under the file's readers' lock, so no writer is in the middle of it meanwhile. Another
// user's copy in a sticky folder only its owner may remove: that user's next start does.
void remove_broken_copy(const std::filesystem::path& file)
{
    const std::filesystem::path copy = copy_beside(file);
    struct stat named {};
    if (::lstat(copy.c_str(), &named) != 0 || !S_ISREG(named.st_mode) || named.st_uid != ::geteuid())
        return;
    const CheckedFile settings = check_file(file);
    const int held = settings.counts() ? open_for_reading(settings) : -1;
    if (held < 0 || !lock_writers(held, F_RDLCK)) {
        if (held >= 0)
            ::close(held);
        return;
    }
    const CheckedFile judged = check_file(copy);
    const int fd = judged.counts() ? open_for_reading(judged) : -1;
    struct stat st {};
    std::string bytes, error;
    if (fd >= 0 && ::fstat(fd, &st) == 0 && st.st_uid == ::geteuid() && st.st_nlink == 1
        && read_open_file(fd, bytes, error) && !whole_copy(bytes) && rt::names_file(copy, fd))
        ::unlink(copy.c_str());
    if (fd >= 0)
        ::close(fd);
    lock_writers_off(held);
    ::close(held);
}

// What killed writers left beside the file, tidied the first time this program looks at it:
// their temporaries (of the file and of its copy) and a copy that is not whole.
void tidy_once(const std::filesystem::path& file)
{
    if (!proc().ini_cleaned.insert(file.string()).second)
        return;
    rt::REMOVE_LEFT_TEMPORARIES(file.string());
    rt::REMOVE_LEFT_TEMPORARIES(copy_beside(file).string());
    remove_broken_copy(file);
}

// Reads the file through the one-descriptor check (trusted_files.h): a settings file chooses
// places, programs and rights, so one that another user could have put or changed is not
// read at all. false only when the file counts but cannot be read (it is no regular file, or
// too large); a file that is not there or does not count gives no lines and true, with
// `refused` saying why it does not count.
bool read_checked_lines(const std::filesystem::path& file, std::vector<IniLine>& lines, std::string& error,
                        std::string& refused, std::string& copy_reason)
{
    lines.clear();
    tidy_once(file);
    const CheckedFile checked = check_file(file);
    refused = checked.refused();
    if (!checked.counts())
        return true;
    // Opened without waiting from the judged descriptor: a named pipe or device cannot hold
    // the program, and only a regular file is read.
    const int fd = open_for_reading(checked);
    if (fd < 0) {
        const int failed = errno;
        struct stat st {};
        if (::fstat(checked.fd(), &st) == 0 && !S_ISREG(st.st_mode))
            error = not_regular(st.st_mode);
        else
            error = std::strerror(failed);
        // Closed to this user by its rights: its owner, and the command that opens it.
        const std::vector<std::string> closed = failed == EACCES ? closed_file_lines(file, false) : std::vector<std::string>{};
        for (std::size_t i = 0; i < closed.size(); ++i)
            error += (i == 0 ? ": " : ";") + closed[i];
        return false;
    }
    // Not while a writer writes it in place; what a killed one left is read from its copy.
    const bool locked = lock_writers(fd, F_RDLCK);
    std::string bytes;
    bool read = read_open_file(fd, bytes, error);
    if (read) {
        if (std::optional<std::string> copy = pending_copy(file, checked.fd(), &copy_reason))
            bytes = std::move(*copy);
    }
    if (locked)
        lock_writers_off(fd);
    ::close(fd);
    if (read)
        lines = lines_of(bytes);
    return read;
}

// The same for reading settings: a file that does not count is ignored whole, as though it
// were not there, and a box names it, why and the remedy once per start.
bool read_lines(const std::filesystem::path& file, std::vector<IniLine>& lines, std::string& error)
{
    std::string refused;
    std::string copy_reason;
    const bool read = read_checked_lines(file, lines, error, refused, copy_reason);
    if (!refused.empty())
        box_once("Podešavanja iz ovog fajla se ne koriste,;program radi sa podrazumevanim i ne upisuje ih u taj fajl:",
                 file, refused);
    // A copy that does not stand for the file is named once per start; the file itself is read.
    if (!copy_reason.empty())
        untrusted_file_box_once("Kopija podešavanja pored fajla se ne koristi:", copy_reason);
    return read;
}

IniContent content_of(const std::vector<IniLine>& lines)
{
    IniContent ini;
    for (const IniLine& line : lines) {
        if (line.kind == LineKind::Section)
            ini.push_back(IniSection{line.name, {}});
        else if (line.kind == LineKind::Key && !ini.empty())
            ini.back().keys.emplace_back(line.name, line.value);
    }
    return ini;
}

// Index of the first section of that name, or -1.
long find_section(const std::vector<IniLine>& lines, const std::string& section)
{
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].kind == LineKind::Section && same_name(lines[i].name, section))
            return static_cast<long>(i);
    return -1;
}

const IniSection* first_section(const IniContent& ini, const std::string& section)
{
    for (const IniSection& s : ini)
        if (same_name(s.name, section))
            return &s;
    return nullptr;
}

bool has_line_break(const std::string& s)
{
    return s.find_first_of("\r\n") != std::string::npos;
}

std::string value_text(const std::string& type, const rt::Value& value)
{
    if (rt::UPPER(type) == "L" && rt::is_logical(value))
        return std::get<bool>(value) ? ".T." : ".F.";
    return VAR2CHAR(value);
}

std::optional<std::filesystem::path> ini_file(const std::string& file)
{
    std::optional<std::filesystem::path> local = file.empty() ? OSNOVKA_INI() : MAP_PATH(file);
    if (!local)
        return std::nullopt;
    return rt::resolve_path(local->string());
}

[[noreturn]] void stop_unreadable(const std::filesystem::path& file, const std::string& error)
{
    // A reason with its own remedy (the rights that close the file, closed_file_lines) is not
    // told to remove the file: it is mended where it stands.
    const bool mended = error.find(';') != std::string::npos;
    C__GRESKA("INI FAJL PROGRAMA SE NE MOŽE PROČITATI:;" + file.string() + ";" + error
                  + (mended ? std::string(";Zatim ponovo startujte program.")
                            : ";Uklonite ga ili ga zamenite običnim tekst fajlom,;pa ponovo startujte program."),
              "STOP");
    throw QuitProgram(1);
}

// The rights the file written anew gets. In an office folder of this user's group: the group's
// read and write and the group itself, so the next operator can change what this one stored
// (but root's own file that only root may write stays so).
// Elsewhere only its owner may write it (a settings file counts only then, trusted_files.h):
// the old file's read rights are kept, a new one has what the umask allows.
rt::NewFileRights rights_for(const std::filesystem::path& file, const CheckedFile& old)
{
    const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
    const int folder_fd = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    rt::NewFileRights rights = rt::new_file_rights_at(folder_fd, 0666);
    if (folder_fd >= 0)
        ::close(folder_fd);
    struct stat st {};
    if (old.fd() < 0 || ::fstat(old.fd(), &st) != 0 || !S_ISREG(st.st_mode))
        return rights;
    // Root never widens a settings file of its own that only root may write: it keeps its group
    // and its read rights, also in an office folder.
    const bool roots_alone = ::geteuid() == 0 && st.st_uid == 0 && !(st.st_mode & (S_IWGRP | S_IWOTH));
    if (roots_alone)
        return rt::NewFileRights{(st.st_mode & 0644) | S_IRUSR | S_IWUSR, st.st_gid};
    if (!rights.group)
        rights.mode = (st.st_mode & 0666 & ~static_cast<mode_t>(S_IWGRP | S_IWOTH)) | S_IRUSR | S_IWUSR;
    return rights;
}

// Whether the system refused a write of the file for its rights: the file or its folder is not
// this user's to write (root's own settings, a folder of root's).
bool refused_for_rights(int error)
{
    return error == EACCES || error == EPERM;
}

// Why a write of the file was refused, for the box, naming its owner and what mends it. Root's
// own settings (root's, nobody else may write them: an office's OSNOVKA.INI root made its own)
// only root changes, with sudoedit. In a sticky folder only a file's owner may replace it: in an
// office the group is let write a member's file; elsewhere the several users' folder becomes an
// office.
std::string write_refused(const std::filesystem::path& file, const CheckedFile& old, int error)
{
    struct stat st {};
    const bool theirs = refused_for_rights(error) && old.fd() >= 0 && ::fstat(old.fd(), &st) == 0
                        && st.st_uid != ::geteuid();
    if (theirs && st.st_uid == 0 && !(st.st_mode & (S_IWGRP | S_IWOTH)))
        return file.string() + ": ova podešavanja menja samo root (fajl pripada korisniku root i samo root sme da ga"
                               " menja);Neka root promeni podešavanje:;sudoedit "
               + shell_path(file) + office_remedy(file.parent_path());
    if (theirs && error == EPERM && sticky_folder(file)) {
        std::string why = std::string(std::strerror(error)) + ": fajl je napravio korisnik " + owner_name(st.st_uid)
                          + ", a u zaštićenom folderu (chmod +t) fajl sme da zameni samo njegov vlasnik";
        const std::optional<gid_t> office = rt::office_above(file);
        if (!office)
            return why + office_remedy(file.parent_path());
        // A member's file the group may not write: the office's tool lets the group write it, as
        // the programs make the office's settings, where it opens it (office_opening).
        const OfficeOpening opening = office_opening(file);
        if (opening.how == Opening::Never)
            return why + ";Alat kancelarije ga ne otvara grupi " + rt::group_name(*office) + ": " + opening.what + ".";
        // One the group cannot read yet the tool shows root first (the line it then gives opens it).
        const std::string first = opening.how == Opening::ShowsFirst
                                      ? " (alat prvo pokazuje sadržaj i daje komandu koja ga otvara)"
                                      : "";
        return why + ";Neka root dozvoli grupi " + rt::group_name(*office) + " da ga menja" + first + ":;"
               + office_tool_line(OfficeAct::Open, file);
    }
    if (error == EROFS || refused_for_rights(error))
        return std::string(std::strerror(error)) + ": fajl ili njegov folder su samo za čitanje";
    return std::strerror(error);
}

// The file opened for writing from its judged descriptor, closed with the object (which gives
// up its locks).
struct HeldFile {
    int fd = -1;
    HeldFile() = default;
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;
    ~HeldFile()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// Opens the judged file again for writing (the same file, not its name); -1 when it may not be
// written by this user.
int open_for_writing(const CheckedFile& file)
{
    const std::string self = "/proc/self/fd/" + std::to_string(file.fd());
    return ::open(self.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

bool write_all_at(int fd, const std::string& bytes, int& failed)
{
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            failed = n < 0 ? errno : EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Whether the file must be written in place: the folder is sticky and neither it nor the file
// is this user's, so only a file's owner (or root) could rename over it.
bool cannot_rename_over(const std::filesystem::path& file, int held)
{
    struct stat folder {}, st {};
    const std::filesystem::path parent = file.parent_path().empty() ? "." : file.parent_path();
    return ::geteuid() != 0 && ::stat(parent.c_str(), &folder) == 0 && (folder.st_mode & S_ISVTX)
           && folder.st_uid != ::geteuid() && ::fstat(held, &st) == 0 && st.st_uid != ::geteuid();
}

// Empties the copy beside the file once what it holds is the file's (see copy_beside), and
// removes it where this user may; only a copy that stands for the file (judged as `file_fd`,
// copy_refused).
void clear_copy(const std::filesystem::path& file, int file_fd)
{
    const std::filesystem::path copy = copy_beside(file);
    const CheckedFile judged = check_file(copy);
    struct stat file_st {}, copy_st {};
    if (!judged.counts() || ::fstat(file_fd, &file_st) != 0 || ::fstat(judged.fd(), &copy_st) != 0
        || !copy_refused(file, file_st, copy_st).empty())
        return;
    const int fd = open_for_writing(judged);
    if (fd < 0)
        return;
    // This user's own copy goes in one step, so a kill never leaves it empty; another user's
    // (in a sticky folder only its owner removes it) is emptied, so it no longer counts.
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_uid == ::geteuid() && rt::names_file(copy, fd) && ::unlink(copy.c_str()) == 0) {
        ::close(fd);
        return;
    }
    if (::ftruncate(fd, 0) == 0)
        ::fsync(fd);
    ::close(fd);
}

// Writes the file in place on `held` (the judged file, its writers' byte taken): the whole new
// text first to the copy beside it, then into the file, then the copy emptied (copy_beside).
bool write_in_place(const std::filesystem::path& file, const CheckedFile& old, int held, const std::string& bytes,
                    std::string& error)
{
    const std::filesystem::path copy = copy_beside(file);
    const CheckedFile judged = check_file(copy);
    if (judged.present() && !judged.counts()) {
        error = judged.refused();
        return false;
    }
    int fd = -1;
    std::filesystem::path temp;
    if (judged.fd() >= 0) {
        // Only a copy that stands for the file, a plain file of one name: a second name of
        // another file would be written over, and another's copy is not this writer's to use.
        struct stat st {}, file_st {};
        if (::fstat(judged.fd(), &st) != 0 || ::fstat(held, &file_st) != 0) {
            error = copy.string() + ": " + std::strerror(errno);
            return false;
        }
        if (const std::string why = copy_refused(file, file_st, st); !why.empty()) {
            error = why;
            return false;
        }
        fd = open_for_writing(judged);
    } else {
        // A new copy is written whole under a temporary name and only then named: a kill never
        // leaves an empty or half copy at its name (what it leaves the next look removes).
        fd = rt::make_temporary_beside(copy, temp, 0600);
        if (fd >= 0)
            rt::give_new_file_rights(fd, rights_for(file, old));   // a FAT stick keeps its own
    }
    if (fd < 0) {
        error = copy.string() + ": " + std::strerror(errno);
        return false;
    }
    int failed = 0;
    bool ok = ::ftruncate(fd, 0) == 0 || ((failed = errno), false);
    ok = ok && write_all_at(fd, copy_text(bytes), failed);
    ok = ok && (::fsync(fd) == 0 || ((failed = errno), false));
    if (ok && !temp.empty()) {
        const bool renamed = ::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, copy.c_str(), RENAME_NOREPLACE) == 0;
        // A file system without that rename: a second name, then the temporary's goes.
        const bool linked = !renamed && errno == EINVAL && ::link(temp.c_str(), copy.c_str()) == 0;
        ok = renamed || linked || ((failed = errno), false);
        if (!renamed)
            ::unlink(temp.c_str());
    }
    if (ok) {
        ok = write_all_at(held, bytes, failed);
        ok = ok && (::ftruncate(held, static_cast<off_t>(bytes.size())) == 0 || ((failed = errno), false));
        ok = ok && (::fsync(held) == 0 || ((failed = errno), false));
    } else {
        error = copy.string() + ": " + std::strerror(failed);
        if (!temp.empty())
            ::unlink(temp.c_str());
        ::close(fd);
        return false;
    }
    ::close(fd);
    if (!ok) {
        // The complete copy stays: it is read in the file's place, the next write finishes it.
        error = write_refused(file, old, failed);
        return false;
    }
    clear_copy(file, held);
    return true;
}

// Writes the file anew: a temporary beside it, made by this process with only the owner's
// rights and given its rights (rights_for) before a byte is written, so that nobody else may
// open it meanwhile, renamed over the name at the end (a link at the name is replaced, never
// written through). `held` is the old file as judged before (-1 when there is none or this
// user may not write it); it is held while it is replaced, so no table opener takes it in the
// middle.
bool write_anew(const std::filesystem::path& file, const CheckedFile& old, int held, const std::string& bytes,
                std::string& error, bool& not_users)
{
    if (held >= 0 && !rt::lock_share(held, true)) {
        error = "fajl je otvoren u drugom programu";
        return false;
    }
    std::filesystem::path temp;
    const int fd = rt::make_temporary_beside(file, temp, 0600);
    bool ok = fd >= 0;
    int failed = ok ? 0 : errno;
    bool renamed_failed = false;
    if (ok) {
        rt::lock_share(fd, true);   // told from what a killed writer left (REMOVE_LEFT_TEMPORARIES)
        rt::give_new_file_rights(fd, rights_for(file, old));   // a FAT stick keeps its own
        ok = write_all_at(fd, bytes, failed);
        if (ok && ::fsync(fd) != 0) {
            ok = false;
            failed = errno;
        }
        if (::close(fd) != 0 && ok) {
            ok = false;
            failed = errno;
        }
        if (ok && ::rename(temp.c_str(), file.c_str()) != 0) {
            ok = false;
            failed = errno;
            renamed_failed = true;
        }
        if (!ok)
            ::unlink(temp.c_str());
    }
    if (held >= 0)
        rt::unlock_share(held);
    if (!ok)
        error = fd < 0 ? rt::last_error() : write_refused(file, old, failed);   // naming the file not made
    // No temporary may be made beside it, or it may not be renamed over: not this user's to write.
    not_users = !ok && refused_for_rights(failed) && (fd < 0 || renamed_failed);
    return ok;
}

// What a store makes of the file's present text (the complete copy beside it where one is
// there: `pending`): the new text, or nullopt to leave the file as it is.
using TextChange = std::function<std::optional<std::string>(const std::string& text, bool pending)>;

// Stores the text `change` makes of the file's present one. A file that does not count is not
// written into nor replaced (its lines would become this user's own): false with `refused`
// saying why. The file is read and written under its writers' lock, so two programs storing
// settings at once both keep theirs; where it cannot be renamed over it is written in place
// (write_in_place).
bool store_text(const std::filesystem::path& file, const TextChange& change, std::string& error, std::string& refused,
                bool& not_users)
{
    refused.clear();
    not_users = false;
    tidy_once(file);
    CheckedFile old;
    HeldFile held;
    // The file judged, then held under its writers' lock; where another writer replaced it
    // meanwhile (renamed a new file over it), the new one is judged and held instead.
    for (int tries = 0;; ++tries) {
        old = check_file(file);
        refused = old.refused();
        if (!refused.empty()) {
            error = refused;
            return false;
        }
        if (old.fd() < 0)
            break;
        struct stat st {};
        if (::fstat(old.fd(), &st) != 0 || !S_ISREG(st.st_mode)) {
            error = ::fstat(old.fd(), &st) == 0 ? not_regular(st.st_mode) : std::strerror(errno);
            return false;
        }
        // A file this user may not write (root's, in this user's own folder) is still replaced.
        if (held.fd >= 0)
            ::close(held.fd);
        held.fd = open_for_writing(old);
        if (held.fd >= 0 && !lock_writers(held.fd, F_WRLCK)) {
            error = "fajl upravo upisuje drugi program";
            return false;
        }
        if (held.fd < 0 || rt::names_file(file, held.fd))
            break;
        if (tries == 1000) {   // replaced again and again all the while: never written from an old one
            error = "fajl upravo upisuje drugi program";
            return false;
        }
    }
    std::string bytes;
    if (old.fd() >= 0) {
        const int fd = held.fd >= 0 ? ::dup(held.fd) : open_for_reading(old);
        const bool read = fd >= 0 && read_open_file(fd, bytes, error);
        if (fd < 0)
            error = std::strerror(errno);
        if (fd >= 0)
            ::close(fd);
        if (!read)
            return false;
    }
    std::optional<std::string> pending = pending_copy(file, old.fd());
    if (pending)
        bytes = std::move(*pending);
    const std::optional<std::string> fresh = change(bytes, pending.has_value());
    if (!fresh)
        return true;
    if (held.fd >= 0 && cannot_rename_over(file, held.fd))
        return write_in_place(file, old, held.fd, *fresh, error);
    if (!write_anew(file, old, held.fd, *fresh, error, not_users))
        return false;
    if (pending)
        clear_copy(file, old.fd());
    return true;
}

// The file's text with one key written, every other line kept; nullopt when it reads back the
// same already and no complete copy is pending (the file is then left as it is).
std::optional<std::string> with_key(const std::string& bytes, bool pending, const std::string& section,
                                    const std::string& key, const std::string& value)
{
    std::vector<IniLine> lines = lines_of(bytes);

    bool unchanged = false;
    long s = find_section(lines, section);
    if (s < 0) {
        lines.push_back(new_line("[" + section + "]"));
        lines.push_back(new_line(key + "=" + value));
    } else {
        std::size_t insert_at = static_cast<std::size_t>(s) + 1;
        bool replaced = false;
        for (std::size_t i = static_cast<std::size_t>(s) + 1; i < lines.size(); ++i) {
            if (lines[i].kind == LineKind::Section)
                break;
            if (lines[i].kind == LineKind::Key && same_name(lines[i].name, key)) {
                unchanged = lines[i].value == trim_blanks(value);
                if (!unchanged)
                    lines[i] = parse_line(lines[i].name_bytes + "=" + rt::to_cp1250(value));
                replaced = true;
                break;
            }
            if (!trim_blanks(lines[i].bytes).empty())
                insert_at = i + 1;
        }
        if (!replaced)
            lines.insert(lines.begin() + static_cast<long>(insert_at), new_line(key + "=" + value));
    }
    if (unchanged && !pending)
        return std::nullopt;

    std::string fresh;
    for (const IniLine& line : lines)
        fresh += line.bytes + "\r\n";
    return fresh;
}

// One key written, every other line kept (store_text).
bool put_value(const std::filesystem::path& file, const std::string& section, const std::string& key,
               const std::string& value, std::string& error, std::string& refused, bool& not_users)
{
    not_users = false;
    refused.clear();
    if (section.empty() || key.empty() || has_line_break(section) || has_line_break(key) || has_line_break(value)
        || section.find(']') != std::string::npos || key.find('=') != std::string::npos
        || key[0] == '[' || key[0] == ';' || key[0] == '#') {
        error = "neispravan naziv sekcije, ključa ili vrednost";
        return false;
    }
    std::string text = section + key + value;
    if (rt::from_cp1250(rt::to_cp1250(text)) != text) {
        error = "tekst sadrži znak koji kodna strana 1250 ne može da zapiše";
        return false;
    }
    return store_text(
        file, [&](const std::string& bytes, bool pending) { return with_key(bytes, pending, section, key, value); },
        error, refused, not_users);
}

// The box for a setting not stored because its file does not count, once per start and file.
void not_stored_box(const std::filesystem::path& file, const std::string& section, const std::string& key,
                    const std::string& refused)
{
    box_once("Podešavanje nije sačuvano ([" + section + "] " + key + "):;program ne upisuje u fajl koji se ne koristi:",
             file, refused);
}

// INI_WRITE, and keep_setting with `quiet`: a setting the file is not this user's to store is
// then left unstored without a box.
bool write_setting(const std::string& type, const std::string& section, const std::string& key,
                   const rt::Value& value, const std::string& file, bool quiet)
{
    std::optional<std::filesystem::path> path = ini_file(file);
    std::string error;
    std::string refused;
    bool not_users = false;
    if (!path)
        error = "putanja nije dostupna";
    else if (put_value(*path, section, key, value_text(type, value), error, refused, not_users))
        return true;
    else if (!refused.empty()) {
        not_stored_box(*path, section, key, refused);
        return false;
    }
    if (quiet && not_users)
        return true;
    // Once per start for a file and its reason: a program stores settings again and again.
    const std::string shown = file.empty() ? OSNOVKA_INI().string() : file;
    if (proc().refused_shown.insert("INI;" + shown + ";" + error).second)
        C__GRESKA("NEUSPEO UPIS U INI FAJL:;" + shown + ";[" + section + "] " + key + ";" + error, "GREŠKA");
    return false;
}

} // namespace

std::filesystem::path OSNOVKA_INI()
{
    return rt::resolve_path((program_folder() / "OSNOVKA.INI").string());
}

IniContent ini_read_open(int fd)
{
    std::string bytes;
    std::string error;
    return read_open_file(fd, bytes, error) ? content_of(lines_of(bytes)) : IniContent{};
}

IniContent ini_read(const std::filesystem::path& file)
{
    std::vector<IniLine> lines;
    std::string error;
    if (!read_lines(file, lines, error))
        return {};
    return content_of(lines);
}

std::string ini_unreadable(const std::filesystem::path& file)
{
    std::vector<IniLine> lines;
    std::string error;
    return read_lines(file, lines, error) ? "" : error;
}

void stop_if_ini_unreadable(const std::filesystem::path& file)
{
    const std::string error = ini_unreadable(file);
    if (!error.empty())
        stop_unreadable(file, error);
}

std::optional<std::string> ini_value(const IniContent& ini, const std::string& section, const std::string& key)
{
    const IniSection* s = first_section(ini, section);
    if (!s)
        return std::nullopt;
    for (const auto& [name, value] : s->keys)
        if (same_name(name, key))
            return value;
    return std::nullopt;
}

std::optional<std::string> ini_get(const std::filesystem::path& file, const std::string& section,
                                   const std::string& key)
{
    return ini_value(ini_read(file), section, key);
}

std::vector<std::pair<std::string, std::string>> ini_section(const std::filesystem::path& file,
                                                             const std::string& section)
{
    return ini_section(ini_read(file), section);
}

std::vector<std::pair<std::string, std::string>> ini_section(const IniContent& ini, const std::string& section)
{
    const IniSection* s = first_section(ini, section);
    return s ? s->keys : std::vector<std::pair<std::string, std::string>>{};
}

bool ini_put(const std::filesystem::path& file, const std::string& section, const std::string& key,
             const std::string& value, std::string& error)
{
    std::string refused;
    bool not_users = false;
    return put_value(file, section, key, value, error, refused, not_users);
}

bool ini_put_text(const std::filesystem::path& file, const std::string& bytes, std::string& error)
{
    std::string refused;
    bool not_users = false;
    return store_text(
        file,
        [&](const std::string& text, bool pending) {
            return text == bytes && !pending ? std::nullopt : std::optional<std::string>(bytes);
        },
        error, refused, not_users);
}

rt::Value INI_READ(const std::string& type, const std::string& section, const std::string& key,
                   const std::string& file)
{
    std::string t = rt::UPPER(type);
    std::optional<std::filesystem::path> path = ini_file(file);
    std::optional<std::string> text;
    if (path) {
        std::vector<IniLine> lines;
        std::string error;
        if (!read_lines(*path, lines, error))
            stop_unreadable(*path, error);
        text = ini_value(content_of(lines), section, key);
    }
    std::string v = text.value_or("");
    if (t == "N")
        return rt::VAL(v);
    if (t == "L") {
        std::string u = rt::UPPER(v);
        return u == ".T." || u == "T" || u == "TRUE" || u == ".Y." || u == "Y" || u == "YES" || u == "1"
            || u == "DA";
    }
    return v;
}

bool INI_WRITE(const std::string& type, const std::string& section, const std::string& key,
               const rt::Value& value, const std::string& file)
{
    return write_setting(type, section, key, value, file, false);
}

bool keep_setting(const std::string& type, const std::string& section, const std::string& key,
                  const rt::Value& value, const std::string& file)
{
    return write_setting(type, section, key, value, file, true);
}

} // namespace osnovka
