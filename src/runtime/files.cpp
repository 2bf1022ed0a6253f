#include "runtime/files.h"

#include "runtime/file_rights.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <signal.h>
#include <string_view>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include "runtime/codepage.h"
#include "runtime/process_state.h"
#include "runtime/error.h"
#include "runtime/filelock.h"
#include "runtime/text.h"
#include "runtime/utf8.h"
#include "runtime/write_open.h"

namespace fs = std::filesystem;

namespace rt {

namespace {

bool fail(const std::string& text)
{
    set_last_error(text);
    return false;
}

std::string os_error() { return std::strerror(errno); }

bool is_windows_network_or_drive(const std::string& s)
{
    if (s.size() >= 2 && s[0] == '/' && s[1] == '/')
        return true;
    return s.size() >= 2 && s[1] == ':' && ((s[0] >= 'A' && s[0] <= 'Z') || (s[0] >= 'a' && s[0] <= 'z'));
}

// The entry of folder whose name equals name without regard to case; empty when none.
// Several candidates (only on a case-sensitive file system): the first by name. readable:
// whether the folder could be listed.
std::string find_entry(const fs::path& folder, const std::string& name, bool* readable = nullptr)
{
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (readable)
        *readable = dir != nullptr;
    if (!dir)
        return std::string();
    const std::string wanted = UPPER(name);
    std::string best;
    while (const dirent* e = ::readdir(dir)) {
        const std::string_view entry(e->d_name);
        // UPPER keeps every character's byte length: names of another length never match.
        if (entry.size() != wanted.size() || entry == "." || entry == "..")
            continue;
        if (upper_equals(entry, wanted) && (best.empty() || entry < best))
            best = entry;
    }
    ::closedir(dir);
    return best;
}

// Whether `name` in `folder` has a stem noted as unused in the scratch folder; the note is
// used up by this first look-up.
bool taken_unused_scratch_name(const fs::path& folder, const std::string& name)
{
    std::vector<std::string>& unused = proc().unused_scratch_stems;
    if (unused.empty() || folder.native() != proc().scratch_folder)
        return false;
    const std::string_view stem = std::string_view(name).substr(0, name.find('.'));
    const std::size_t folder_len = folder.native().size();
    const auto it = std::find_if(unused.begin(), unused.end(), [&](const std::string& noted) {
        return noted.size() == folder_len + 1 + stem.size() && noted[folder_len] == '/'
               && std::string_view(noted).substr(folder_len + 1) == stem;
    });
    if (it == unused.end())
        return false;
    unused.erase(it);
    return true;
}

// A name of parts joined by single slashes, neither "." nor ".." among them, not ending in
// a slash: its folder and last part are what the text shows.
bool plain_path(const std::string& s)
{
    if (s.empty() || s.back() == '/' || s.find("//") != std::string::npos)
        return false;
    for (std::size_t start = 0; start <= s.size();) {
        std::size_t end = s.find('/', start);
        if (end == std::string::npos)
            end = s.size();
        const std::string_view part(s.data() + start, end - start);
        if (part == "." || part == "..")
            return false;
        start = end + 1;
    }
    return true;
}

// Whether a file name carries an extension: a dot after its first character.
bool has_extension(const std::string& filename)
{
    const std::size_t dot = filename.rfind('.');
    return dot != std::string::npos && dot != 0;
}

bool exists_no_throw(const fs::path& p)
{
    std::error_code ec;
    return fs::exists(p, ec);
}

bool is_regular(const fs::path& p)
{
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

bool is_folder(const fs::path& p)
{
    std::error_code ec;
    return fs::is_directory(p, ec);
}

// Pattern match with '*' and '?' on characters, without regard to case.
bool wildcard_match(std::u32string_view pattern, std::u32string_view text)
{
    std::size_t p = 0, t = 0, star = std::u32string_view::npos, mark = 0;
    while (t < text.size()) {
        if (p < pattern.size() && (pattern[p] == U'?' || pattern[p] == text[t])) {
            ++p;
            ++t;
        } else if (p < pattern.size() && pattern[p] == U'*') {
            star = p++;
            mark = t;
        } else if (star != std::u32string_view::npos) {
            p = star + 1;
            t = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == U'*')
        ++p;
    return p == pattern.size();
}

bool write_all(int fd, const char* data, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Copies everything from in (at its position) to out, counting the bytes into copied. The
// system copies the bytes itself where it can (no trip through this process's memory), and
// each chunk is handed to the disk as soon as it is written, so the sync at the end of the
// copy waits only for the last of it.
bool copy_bytes(int in, int out, std::uintmax_t& copied)
{
    constexpr std::size_t CHUNK = 8u << 20;
    bool in_kernel = true;
    std::vector<char> buf;
    for (;;) {
        ssize_t n = -1;
        if (in_kernel) {
            n = ::copy_file_range(in, nullptr, out, nullptr, CHUNK, 0);
            if (n < 0 && copied == 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP)) {
                in_kernel = false;   // a file system or kernel without it: read and write
                continue;
            }
        } else {
            if (buf.empty())
                buf.resize(1 << 20);
            n = ::read(in, buf.data(), buf.size());
            if (n > 0 && !write_all(out, buf.data(), static_cast<std::size_t>(n)))
                return false;
        }
        if (n == 0)
            return true;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // Only a hint to start writing: the sync at the end reports any write that failed.
        ::sync_file_range(out, static_cast<off_t>(copied), n, SYNC_FILE_RANGE_WRITE);
        copied += static_cast<std::uintmax_t>(n);
    }
}

// A file held exclusive (see hold_file) while the holder lives: a rename or delete done
// meanwhile is over before another program's open can reach the file. busy: another
// program has it open.
struct Holder {
    explicit Holder(const fs::path& p) : fd(hold_file(p, busy)) {}
    ~Holder()
    {
        if (fd >= 0)
            ::close(fd);
    }
    Holder(const Holder&) = delete;
    Holder& operator=(const Holder&) = delete;
    bool busy = false;
    int fd = -1;
};

// Writes a file through a temporary file in the target's folder that is renamed onto the
// target at the end, so the target is never seen half-written. fill writes the content
// to the descriptor and returns false on failure. Refused when the target is held open.
template <typename Fill>
bool write_file_atomic(const fs::path& target, Fill fill)
{
    if (target.empty())
        return false;
    if (is_folder(target))
        return fail("ODREDIŠTE JE FOLDER: " + target.string());
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    // The folder as it is walked to, never through another user's link; the new file is made
    // and renamed in that very folder.
    const int folder_fd = open_folder_to_write(folder);
    if (folder_fd < 0)
        return false;
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{folder_fd};
    // The old file stays held until the new one has its name (see FRENAME).
    const Holder old(target);
    if (old.busy)
        return fail("DATOTEKA JE OTVORENA: " + target.string());
    // The temporary is held while it is written: what a killed writer leaves is told from a
    // copy still being written (REMOVE_LEFT_TEMPORARIES).
    fs::path temp;
    int fd = make_temporary_in(folder_fd, target, temp, 0600);
    if (fd < 0)
        return false;
    lock_share(fd, true);
    // A file written over keeps its rights where it counts for this user; a new one gets a new
    // file's of its folder (the office group's in an office folder, the owner's write alone
    // elsewhere).
    if (!keep_rights_of(target, fd))
        give_new_file_rights(fd, new_file_rights_at(folder_fd));
    bool ok = fill(fd);
    std::string reason = ok ? std::string() : os_error();
    if (ok && ::fsync(fd) != 0)
        ok = false;
    if (::close(fd) != 0)
        ok = false;
    const std::string temp_name = temp.filename().string();
    const std::string name = target.filename().string();
    if (ok && ::renameat(folder_fd, temp_name.c_str(), folder_fd, name.c_str()) != 0)
        ok = false;
    if (!ok) {
        if (reason.empty())
            reason = os_error();
        ::unlinkat(folder_fd, temp_name.c_str(), 0);
        return fail("GREŠKA PRI UPISU: " + target.string() + " (" + reason + ")");
    }
    return true;
}

bool write_text_atomic(const fs::path& target, const std::string& bytes)
{
    return write_file_atomic(target, [&](int fd) { return write_all(fd, bytes.data(), bytes.size()); });
}

// What stands at a name in place of a regular file, as an error names it.
std::string not_regular_kind(mode_t mode)
{
    if (S_ISLNK(mode))
        return "simbolička veza (link)";
    if (S_ISFIFO(mode))
        return "FIFO (imenovana cev)";
    if (S_ISDIR(mode))
        return "folder";
    return "uređaj ili soket";
}

// How a file read whole is opened: as any name (MEMOREAD), or only as a regular file at the
// name itself, never waiting on it (READ_LINES), and then also of one name and of at most
// `most` bytes (a small file at a fixed name; 0: any size).
struct ReadRule {
    bool plain = false;
    bool one_name = false;
    std::uintmax_t most = 0;
};

bool read_file_bytes(const fs::path& p, std::string& bytes, const ReadRule& rule = {})
{
    if (p.empty())
        return false;
    // Nothing that stands at the name stalls the open (a FIFO without a writer, a device), and a
    // link there is not followed.
    const int flags = rule.plain ? O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY : O_RDONLY | O_CLOEXEC;
    const int fd = ::open(p.c_str(), flags);
    if (fd < 0) {
        if (rule.plain && errno == ELOOP)
            return fail("NIJE OBIČNA DATOTEKA: " + p.string() + " (" + not_regular_kind(S_IFLNK) + ")");
        return fail("NEMA DATOTEKE: " + p.string());
    }
    if (rule.plain) {
        struct stat st {};
        std::string unfit;
        if (::fstat(fd, &st) != 0)
            unfit = "GREŠKA PRI ČITANJU: " + p.string() + " (" + os_error() + ")";
        else if (!S_ISREG(st.st_mode))
            unfit = "NIJE OBIČNA DATOTEKA: " + p.string() + " (" + not_regular_kind(st.st_mode) + ")";
        else if (rule.one_name && st.st_nlink > 1)
            unfit = "DATOTEKA IMA " + std::to_string(st.st_nlink) + " IMENA (hard link): " + p.string();
        else if (rule.most != 0 && static_cast<std::uintmax_t>(st.st_size) > rule.most)
            unfit = "DATOTEKA JE PREVELIKA: " + p.string() + " (" + std::to_string(st.st_size) + " bajtova)";
        else if (::fcntl(fd, F_SETFL, 0) != 0)
            unfit = "GREŠKA PRI ČITANJU: " + p.string() + " (" + os_error() + ")";
        if (!unfit.empty()) {
            ::close(fd);
            return fail(unfit);
        }
    }
    bytes.clear();
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const std::string reason = os_error();
            ::close(fd);
            return fail("GREŠKA PRI ČITANJU: " + p.string() + " (" + reason + ")");
        }
        bytes.append(buf, static_cast<std::size_t>(n));
        // A file that grew past its size while it was read is no small file either.
        if (rule.most != 0 && bytes.size() > rule.most) {
            ::close(fd);
            return fail("DATOTEKA JE PREVELIKA: " + p.string() + " (više od " + std::to_string(rule.most) + " bajtova)");
        }
    }
    ::close(fd);
    return true;
}

// Nine digits nobody can foresee, for the name of a temporary: the form of a number that
// REMOVE_LEFT_TEMPORARIES reads.
std::string unforeseeable_number()
{
    std::uint64_t random = 0;
    if (::getrandom(&random, sizeof random, 0) != static_cast<ssize_t>(sizeof random))
        random = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())
                 * 0x9E3779B97F4A7C15ull;
    std::string number = std::to_string(random % 1000000000u);
    number.insert(0, 9 - number.size(), '0');
    return number;
}

} // namespace

int make_temporary_in(int folder_fd, const fs::path& target, fs::path& temp, mode_t mode)
{
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    const std::string prefix = "." + target.filename().string() + "." + std::to_string(::getpid()) + ".";
    int fd = -1;
    // A number nobody can foresee: another user cannot take the names in advance.
    for (int tries = 0; fd < 0 && tries < 16; ++tries) {
        const std::string name = prefix + unforeseeable_number() + ".tmp";
        temp = folder / name;
        fd = ::openat(folder_fd, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        const int error = errno;
        std::error_code ec;
        const fs::path whole = fs::absolute(temp, ec);
        set_last_error("NE MOGU DA NAPRAVIM DATOTEKU: " + (ec ? temp : whole).lexically_normal().string() + " ("
                       + std::strerror(error) + ")");
        errno = error;
    }
    return fd;
}

int make_temporary_beside(const fs::path& target, fs::path& temp, mode_t mode)
{
    temp.clear();
    const int folder_fd = open_folder_to_write(target.parent_path());
    if (folder_fd < 0)
        return -1;
    const int fd = make_temporary_in(folder_fd, target, temp, mode);
    const int error = errno;
    ::close(folder_fd);
    errno = error;
    return fd;
}

bool keep_rights_of(const fs::path& target, int fd)
{
    // The rights of the file that stands there, not of what a link there leads to: a link or
    // a second name of another file someone put at the name gives the new file nothing.
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink > 1)
        return false;
    // Only a file of this user's, of root's or (in an office folder) of an office member's
    // gives its rights: a file another user put at the name gives nothing, and none gives a
    // set-id or sticky bit or others' write.
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    const int folder_fd = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    const bool counts = folder_fd >= 0 && owner_counts_in(st.st_uid, folder_fd);
    if (folder_fd >= 0)
        ::close(folder_fd);
    if (!counts)
        return false;
    const mode_t mode = st.st_mode & 0777 & ~static_cast<mode_t>(S_IWOTH);
    // Root never widens a file of its own that only root may write: written anew, it keeps its
    // group and its rights.
    if (::geteuid() == 0 && st.st_uid == 0 && !(st.st_mode & (S_IWGRP | S_IWOTH))) {
        give_new_file_rights(fd, {mode, st.st_gid});
        return true;
    }
    // In an office folder it is the office group's, and the group may write it, whoever wrote
    // the old file: what one operator stores the next can change. Users outside the group get
    // nothing of it.
    if (const std::optional<gid_t> office = joined_office_group(target.parent_path())) {
        give_new_file_rights(fd, {(mode & ~static_cast<mode_t>(S_IRWXO)) | S_IRGRP | S_IWGRP, office});
        return true;
    }
    // A file system without rights (a FAT stick) refuses the change: the file is written
    // all the same, with the rights such a file system gives every file.
    ::fchmod(fd, mode);
    return true;
}

PathMapper set_path_mapper(PathMapper mapper)
{
    PathMapper previous = std::move(proc().path_mapper);
    proc().path_mapper = std::move(mapper);
    return previous;
}

fs::path resolve_path(const std::string& name, const std::string& default_ext)
{
    std::string s = ALLTRIM(name);
    std::replace(s.begin(), s.end(), '\\', '/');
    if (s.empty()) {
        set_last_error("PRAZNO IME DATOTEKE");
        return fs::path();
    }
    if (is_windows_network_or_drive(s)) {
        const PathMapper& mapper = proc().path_mapper;
        std::optional<std::string> mapped = mapper ? mapper(s) : std::nullopt;
        if (!mapped || mapped->empty() || is_windows_network_or_drive(*mapped)) {
            set_last_error("PUTANJA NIJE DOSTUPNA: " + name);
            return fs::path();
        }
        s = *mapped;
        std::replace(s.begin(), s.end(), '\\', '/');
    }
    // Most names are found as they are written, or are new names in a folder written as
    // it is: the whole name, then its folder, are tried first. Where the whole name exists,
    // every part of it exists as written, which is what the walk below would take.
    fs::path p, joined, folder;
    std::string last;
    if (plain_path(s)) {   // the name's parts are cut from the text as it stands
        const std::size_t slash = s.rfind('/');
        last = s.substr(slash == std::string::npos ? 0 : slash + 1);
        if (!default_ext.empty() && !has_extension(last)) {
            s += default_ext;
            last += default_ext;
        }
        if (slash != std::string::npos)
            folder = s.substr(0, slash == 0 ? 1 : slash);
        p = s;
        joined = p;
    } else {
        p = s;
        if (!default_ext.empty() && !p.filename().empty() && !p.filename().has_extension() &&
            p.filename() != "." && p.filename() != "..")
            p += default_ext;
        joined = p.is_absolute() ? p.root_path() : fs::path();
        for (const fs::path& part : p.relative_path()) {
            if (part.empty())
                continue;
            folder = joined;
            last = part.string();
            joined /= part;
        }
    }
    // A name just handed out as unused is taken as it is written, whether or not a file
    // has come meanwhile: both give the whole name.
    if (taken_unused_scratch_name(folder, last) || exists_no_throw(joined))
        return joined;
    if (!last.empty() && last != "." && last != "..") {
        bool readable = false;   // a folder listed is there as written
        const std::string found = find_entry(folder, last, &readable);
        if (readable)
            return found.empty() ? joined : folder / found;
    }

    fs::path current = p.is_absolute() ? p.root_path() : fs::path();
    bool matching = true;
    for (const fs::path& part : p.relative_path()) {
        const std::string text = part.string();
        if (text.empty())
            continue;
        if (!matching || text == "." || text == "..") {
            current /= part;
            continue;
        }
        const fs::path exact = current / part;
        if (exists_no_throw(exact)) {
            current = exact;
            continue;
        }
        const std::string found = find_entry(current, text);
        if (found.empty()) {
            matching = false;
            current = exact;
        } else {
            current /= found;
        }
    }
    return current;
}

bool FILE_EXISTS(const std::string& name, const std::string& default_ext)
{
    const fs::path p = resolve_path(name, default_ext);
    return !p.empty() && exists_no_throw(p);
}

bool FERASE(const std::string& name)
{
    const fs::path p = resolve_path(name);
    if (p.empty())
        return false;
    if (!is_regular(p))
        return fail("NEMA DATOTEKE: " + p.string());
    // Held until it is gone: an open that reached it meanwhile finds the name gone.
    const Holder held(p);
    if (held.busy)
        return fail("DATOTEKA JE OTVORENA: " + p.string());
    return ::unlink(p.c_str()) == 0 || fail("NE MOGU DA OBRIŠEM: " + p.string() + " (" + os_error() + ")");
}

bool FRENAME(const std::string& from, const std::string& to)
{
    const fs::path src = resolve_path(from);
    const fs::path dst = resolve_path(to);
    if (src.empty() || dst.empty())
        return false;
    if (!exists_no_throw(src))
        return fail("NEMA DATOTEKE: " + src.string());
    if (exists_no_throw(dst))
        return fail("DATOTEKA VEĆ POSTOJI: " + dst.string());
    // Both folders as they are walked to: never through another user's link (write_open.h).
    const int from_fd = open_folder_to_write(src.parent_path());
    if (from_fd < 0)
        return false;
    const int to_fd = open_folder_to_write(dst.parent_path());
    if (to_fd < 0) {
        ::close(from_fd);
        return false;
    }
    // Held until renamed: an open that reached it meanwhile finds its name taken away.
    const Holder held(src);
    const bool renamed = !held.busy
                         && ::renameat(from_fd, src.filename().c_str(), to_fd, dst.filename().c_str()) == 0;
    const std::string reason = os_error();
    ::close(from_fd);
    ::close(to_fd);
    if (held.busy)
        return fail("DATOTEKA JE OTVORENA: " + src.string());
    return renamed || fail("NE MOGU DA PREIMENUJEM: " + src.string() + " (" + reason + ")");
}

bool FOLDER_EXISTS(const std::string& path)
{
    const fs::path p = resolve_path(path);
    return !p.empty() && is_folder(p);
}

bool FOLDER_CREATE(const std::string& path)
{
    const fs::path p = resolve_path(path);
    if (p.empty())
        return false;
    // Each missing folder is made in the one above it as it was walked: never through, nor at
    // the name of, a link another user could have put there.
    const int fd = make_folder_to_write(p);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

std::vector<DirEntry> DIRECTORY(const std::string& mask)
{
    std::vector<DirEntry> out;
    std::string s = ALLTRIM(mask);
    std::replace(s.begin(), s.end(), '\\', '/');
    const std::size_t slash = s.rfind('/');
    const std::string folder_text = slash == std::string::npos ? "." : (slash == 0 ? "/" : s.substr(0, slash));
    std::string pattern_text = slash == std::string::npos ? s : s.substr(slash + 1);
    if (pattern_text.empty() || pattern_text == "*.*")
        pattern_text = "*";
    const fs::path folder = resolve_path(folder_text);
    if (folder.empty() || !is_folder(folder))
        return out;
    const std::u32string pattern = utf8_decode(UPPER(pattern_text));
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.empty() || name[0] == '.')
            continue;  // hidden files, our own temporary copies among them
        std::error_code ec2;
        if (!it->is_regular_file(ec2))
            continue;
        if (!wildcard_match(pattern, utf8_decode(UPPER(name))))
            continue;
        DirEntry e;
        e.name = name;
        e.size = it->file_size(ec2);
        const auto written = it->last_write_time(ec2);
        if (!ec2) {
            const std::time_t t = std::chrono::system_clock::to_time_t(
                std::chrono::file_clock::to_sys(written));
            std::tm local{};
            localtime_r(&t, &local);
            e.date = date_of(local);
            e.time = time_of(local);
        }
        out.push_back(e);
    }
    std::sort(out.begin(), out.end(), [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
    return out;
}

fs::path EXE_PATH()
{
    std::error_code ec;
    return fs::read_symlink("/proc/self/exe", ec);
}

fs::path EXE_FOLDER() { return EXE_PATH().parent_path(); }

std::string MEMOREAD(const std::string& file)
{
    std::string bytes;
    if (!read_file_bytes(resolve_path(file), bytes))
        return std::string();
    return from_cp1250(bytes);
}

bool MEMOWRIT(const std::string& file, const std::string& text)
{
    return write_text_atomic(resolve_path(file), to_cp1250(text));
}

bool MEMOWRIT_BYTES(const std::string& file, const std::string& bytes)
{
    return write_text_atomic(resolve_path(file), bytes);
}

bool READ_LINES(const std::string& file, std::vector<std::string>& lines)
{
    std::string bytes;
    if (!read_file_bytes(resolve_path(file), bytes, {.plain = true}))
        return false;
    lines = SPLIT_LINES(from_cp1250(bytes));
    return true;
}

bool READ_SMALL_LINES(const std::string& file, std::vector<std::string>& lines, std::uintmax_t most)
{
    std::string bytes;
    if (!read_file_bytes(resolve_path(file), bytes, {.plain = true, .one_name = true, .most = most}))
        return false;
    lines = SPLIT_LINES(from_cp1250(bytes));
    return true;
}

bool WRITE_LINES(const std::string& file, const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return MEMOWRIT(file, text);
}

bool SAME_BYTES(const std::string& a, const std::string& b)
{
    const fs::path pa = resolve_path(a);
    const fs::path pb = resolve_path(b);
    std::error_code ea, eb;
    if (pa.empty() || pb.empty() || fs::file_size(pa, ea) != fs::file_size(pb, eb) || ea || eb)
        return false;
    const int fa = ::open(pa.c_str(), O_RDONLY | O_CLOEXEC);
    const int fb = fa < 0 ? -1 : ::open(pb.c_str(), O_RDONLY | O_CLOEXEC);
    bool same = fa >= 0 && fb >= 0;
    // Each side read whole into its buffer: a short read of one is made up before they are compared.
    const auto fill = [](int fd, char* buf, std::size_t size) {
        std::size_t got = 0;
        while (got < size) {
            const ssize_t n = ::read(fd, buf + got, size - got);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            got += static_cast<std::size_t>(n);
        }
        return got;
    };
    static constexpr std::size_t kChunk = 65536;
    std::vector<char> ba(kChunk), bb(kChunk);
    while (same) {
        const std::size_t na = fill(fa, ba.data(), kChunk);
        const std::size_t nb = fill(fb, bb.data(), kChunk);
        same = na == nb && std::equal(ba.begin(), ba.begin() + static_cast<std::ptrdiff_t>(na), bb.begin());
        if (na < kChunk)
            break;
    }
    if (fa >= 0)
        ::close(fa);
    if (fb >= 0)
        ::close(fb);
    return same;
}

void set_scratch_folder(const fs::path& folder)
{
    proc().unused_scratch_stems.clear();
    std::error_code ec;
    const fs::path f = folder.empty() ? fs::path() : fs::weakly_canonical(fs::absolute(folder), ec);
    proc().scratch_folder = ec ? std::string() : f.string();
}

void note_unused_scratch_stem(const std::string& stem)
{
    constexpr std::size_t KEPT = 16;
    std::vector<std::string>& unused = proc().unused_scratch_stems;
    const std::string& scratch = proc().scratch_folder;
    const std::size_t slash = stem.rfind('/');
    if (scratch.empty() || slash == std::string::npos || std::string_view(stem).substr(0, slash) != scratch)
        return;
    if (unused.size() >= KEPT)
        unused.erase(unused.begin());
    unused.push_back(stem);
}

bool named_in_scratch_folder(const fs::path& file)
{
    const std::string& scratch = proc().scratch_folder;
    return !scratch.empty() && file.is_absolute() && file.has_filename() && file.parent_path().native() == scratch;
}

bool in_scratch_folder(const fs::path& file)
{
    const std::string& scratch = proc().scratch_folder;
    if (scratch.empty() || file.empty())
        return false;
    // The folder's own name as it was resolved: nothing to look up.
    if (named_in_scratch_folder(file))
        return true;
    std::error_code ec;
    const fs::path parent = fs::weakly_canonical(fs::absolute(file).parent_path(), ec);
    if (ec)
        return false;
    const fs::path folder(scratch);
    auto f = folder.begin();
    auto p = parent.begin();
    for (; f != folder.end(); ++f, ++p)
        if (p == parent.end() || *p != *f)
            return false;
    return true;
}

namespace {

bool all_digits(std::string_view s)
{
    return !s.empty() && s.size() <= 9
           && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

long number_of(std::string_view s) { return std::stol(std::string(s)); }

// Splits "<rest>.<last>" at its last dot; false without one.
bool split_last(std::string_view s, std::string_view& rest, std::string_view& last)
{
    const std::size_t dot = s.rfind('.');
    if (dot == std::string_view::npos)
        return false;
    rest = s.substr(0, dot);
    last = s.substr(dot + 1);
    return true;
}

struct TempForm {
    std::string_view inner;   // the name the temporary stands for
    long pid;
};

// The ways `name` reads as a temporary written beside another file (see REMOVE_LEFT_TEMPORARIES).
std::vector<TempForm> temp_forms(std::string_view name)
{
    std::vector<TempForm> forms;
    if (name.size() < 2 || name[0] != '.')
        return forms;
    std::string_view body = name.substr(1);
    std::string_view rest, last, rest2, last2;
    const bool tmp = body.size() > 4 && body.substr(body.size() - 4) == ".tmp";
    if (tmp)
        body.remove_suffix(4);
    if (!split_last(body, rest, last))
        return forms;
    if (all_digits(last) && split_last(rest, rest2, last2) && all_digits(last2))
        forms.push_back({rest2, number_of(last2)});   // .X.P.n.tmp, .X.P.n
    if (tmp && all_digits(last))
        forms.push_back({rest, number_of(last)});     // .X.P.tmp
    if (!tmp && last.substr(0, 7) == "prenos-" && all_digits(last.substr(7)))
        forms.push_back({rest, number_of(last.substr(7))});   // .X.prenos-P
    return forms;
}

// The ids of the processes that wrote `name` as a temporary of `file` (of any file when
// `file` is empty), the innermost first; empty when `name` is no such temporary.
std::vector<long> temporary_pids(std::string_view name, const std::string& file)
{
    for (const TempForm& f : temp_forms(name)) {
        if (f.inner.empty())
            continue;
        std::vector<long> pids = temporary_pids(f.inner, file);
        if (!pids.empty() || file.empty() || UPPER(std::string(f.inner)) == UPPER(file)) {
            pids.push_back(f.pid);
            return pids;
        }
    }
    return {};
}

bool process_runs(long pid)
{
    return pid <= 0 || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
}

// Removes each temporary of `file` (any file: empty) in `folder` left by processes gone.
int remove_left(const fs::path& folder, const std::string& file)
{
    int removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        const std::vector<long> pids = temporary_pids(entry, file);
        if (pids.empty() || std::any_of(pids.begin(), pids.end(), process_runs))
            continue;
        std::error_code kind;
        if (!fs::is_regular_file(it->symlink_status(kind)) || kind)
            continue;
        const Holder held(it->path());
        if (!held.busy && ::unlink(it->path().c_str()) == 0)
            ++removed;
    }
    return removed;
}

} // namespace

int REMOVE_LEFT_TEMPORARIES(const std::string& file)
{
    const fs::path p = resolve_path(file);
    if (p.empty() || p.filename().empty())
        return 0;
    return remove_left(p.parent_path(), p.filename().string());
}

int REMOVE_LEFT_TEMPORARIES_IN(const std::string& folder)
{
    const fs::path p = resolve_path(folder);
    if (p.empty() || !is_folder(p))
        return 0;
    return remove_left(p, "");
}

std::uintmax_t FILE_COPY(const std::string& source, const std::string& target)
{
    const fs::path src = resolve_path(source);
    const fs::path dst = resolve_path(target);
    if (src.empty() || dst.empty())
        return 0;
    REMOVE_LEFT_TEMPORARIES(dst.string());
    if (!is_regular(src)) {
        fail("NEMA DATOTEKE: " + src.string());
        return 0;
    }
    // Whatever stands at the name by the time it is opened, the open does not wait on it.
    const int in = ::open(src.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (in < 0) {
        fail("NE MOGU DA OTVORIM: " + src.string() + " (" + os_error() + ")");
        return 0;
    }
    struct stat st {};
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode) || ::fcntl(in, F_SETFL, 0) != 0) {
        ::close(in);
        fail("NIJE OBIČNA DATOTEKA: " + src.string());
        return 0;
    }
    std::uintmax_t copied = 0;
    const bool ok = write_file_atomic(dst, [&](int out) { return copy_bytes(in, out, copied); });
    ::close(in);
    return ok ? copied : 0;
}

std::uintmax_t FILE_COPY_PLAIN(const std::string& source, const std::string& target)
{
    const fs::path src = resolve_path(source);
    if (src.empty())
        return 0;
    return FILE_COPY_PLAIN_AT(AT_FDCWD, src.string(), src.string(), target);
}

std::uintmax_t FILE_COPY_PLAIN_AT(int folder, const std::string& name, const std::string& shown,
                                  const std::string& target)
{
    const fs::path dst = resolve_path(target);
    if (dst.empty())
        return 0;
    // The last part of the name is never followed, and a pipe or device cannot stall the open.
    const int in = ::openat(folder, name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (in < 0) {
        fail((errno == ELOOP ? "DATOTEKA JE SIMBOLIČKA VEZA: " : "NE MOGU DA OTVORIM: ") + shown + " ("
             + os_error() + ")");
        return 0;
    }
    struct stat st {};
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode) || ::fcntl(in, F_SETFL, 0) != 0) {
        ::close(in);
        fail("NIJE OBIČNA DATOTEKA: " + shown);
        return 0;
    }
    // The source's read and run rights, the write of a new file of the target's folder (the
    // office group's there, the owner's alone elsewhere).
    const NewFileRights rights = new_file_rights(dst.parent_path(), st.st_mode & 0755);
    std::uintmax_t copied = 0;
    const bool ok = write_file_atomic(dst, [&](int out) {
        give_new_file_rights(out, rights);   // a share without rights keeps its own
        return copy_bytes(in, out, copied);
    });
    ::close(in);
    return ok ? copied : 0;
}

namespace {

// Makes `name` a second name of `existing` (replacing a file of that name) through a new
// name beside it and a rename, so `name` is always either its old file or `existing`.
// The caller holds `name`'s old file.
bool link_over(const fs::path& existing, const fs::path& name)
{
    const int folder_fd = open_folder_to_write(name.parent_path());
    if (folder_fd < 0)
        return false;
    const std::string prefix = "." + name.filename().string() + "." + std::to_string(::getpid()) + ".";
    std::string temp;
    int rc = -1;
    for (int tries = 0; rc != 0 && tries < 16; ++tries) {
        temp = prefix + unforeseeable_number();
        rc = ::linkat(AT_FDCWD, existing.c_str(), folder_fd, temp.c_str(), 0);
        if (rc != 0 && errno != EEXIST)
            break;
    }
    const fs::path shown = name.parent_path() / temp;
    if (rc != 0) {
        ::close(folder_fd);
        return fail("NE MOGU DA POVEŽEM: " + existing.string() + " -> " + shown.string() + " (" + os_error() + ")");
    }
    const std::string target = name.filename().string();
    if (::renameat(folder_fd, temp.c_str(), folder_fd, target.c_str()) != 0) {
        fail("NE MOGU DA PREIMENUJEM: " + shown.string() + " (" + os_error() + ")");
        ::unlinkat(folder_fd, temp.c_str(), 0);
        ::close(folder_fd);
        return false;
    }
    ::close(folder_fd);
    return true;
}

} // namespace

bool FILE_LINK(const std::string& existing, const std::string& target)
{
    const fs::path src = resolve_path(existing);
    const fs::path dst = resolve_path(target);
    if (src.empty() || dst.empty())
        return false;
    if (!is_regular(src))
        return fail("NEMA DATOTEKE: " + src.string());
    if (is_folder(dst))
        return fail("ODREDIŠTE JE FOLDER: " + dst.string());
    const Holder old(dst);
    if (old.busy)
        return fail("DATOTEKA JE OTVORENA: " + dst.string());
    return link_over(src, dst);
}

namespace {

bool lstat_of(const fs::path& p, struct stat& st) { return ::lstat(p.c_str(), &st) == 0; }

bool same_entry(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// The hidden name of the file kept earlier at `kept` as it stands (in any case); as it is made
// when none does.
fs::path earlier_of(const fs::path& kept)
{
    const fs::path made = kept_earlier_name(kept);
    const fs::path found = resolve_path(made.string());
    return found.empty() ? made : found;
}

// The folder of `p` as it is walked to (write_open.h), closed with the object.
struct FolderOf {
    explicit FolderOf(const fs::path& p) : fd(open_folder_to_write(p.parent_path())) {}
    ~FolderOf()
    {
        if (fd >= 0)
            ::close(fd);
    }
    FolderOf(const FolderOf&) = delete;
    FolderOf& operator=(const FolderOf&) = delete;
    int fd;
};

} // namespace

fs::path kept_earlier_name(const fs::path& keep_as)
{
    return keep_as.parent_path() / ("." + keep_as.filename().string() + ".prethodna");
}

bool KEPT_EARLIER_STANDS(const std::string& keep_as)
{
    const fs::path kept = resolve_path(keep_as);
    struct stat st {};
    return !kept.empty() && lstat_of(earlier_of(kept), st);
}

bool PUT_BACK_KEPT_EARLIER(const std::string& keep_as)
{
    const fs::path kept = resolve_path(keep_as);
    if (kept.empty())
        return false;
    const fs::path earlier = earlier_of(kept);
    struct stat st {};
    if (!lstat_of(earlier, st))
        return !lstat_of(kept, st) || FERASE(kept.string());
    if (!S_ISREG(st.st_mode))
        return fail("NIJE OBIČNA DATOTEKA: " + earlier.string() + " (" + not_regular_kind(st.st_mode) + ")");
    const FolderOf folder(kept);
    if (folder.fd < 0)
        return false;
    // Both held until the name is changed: an open that reached either meanwhile finds it gone.
    const Holder held(kept);
    if (held.busy)
        return fail("DATOTEKA JE OTVORENA: " + kept.string());
    const Holder earlier_held(earlier);
    if (earlier_held.busy)
        return fail("DATOTEKA JE OTVORENA: " + earlier.string());
    return ::renameat(folder.fd, earlier.filename().c_str(), folder.fd, kept.filename().c_str()) == 0
           || fail("NE MOGU DA PREIMENUJEM: " + earlier.string() + " (" + os_error() + ")");
}

bool SETTLE_KEPT_EARLIER(const std::string& target, const std::string& keep_as)
{
    const fs::path dst = resolve_path(target);
    const fs::path kept = resolve_path(keep_as);
    if (dst.empty() || kept.empty())
        return false;
    const fs::path earlier = earlier_of(kept);
    struct stat e {}, k {}, d {};
    if (!lstat_of(earlier, e))
        return true;
    const bool kept_stands = lstat_of(kept, k);
    const bool target_stands = lstat_of(dst, d);
    // A swap stopped before its rename: its finish or undo settles the file kept earlier. Without
    // second names the old target then stands only as `keep_as`.
    if ((kept_stands && target_stands && same_entry(k, d)) || (kept_stands && !target_stands))
        return true;
    if (!S_ISREG(e.st_mode))
        return fail("NIJE OBIČNA DATOTEKA: " + earlier.string() + " (" + not_regular_kind(e.st_mode) + ")");
    const FolderOf folder(kept);
    if (folder.fd < 0)
        return false;
    const Holder held(earlier);
    if (held.busy)
        return true;   // a swap going on now
    if (kept_stands)
        return ::unlinkat(folder.fd, earlier.filename().c_str(), 0) == 0
               || fail("NE MOGU DA OBRIŠEM: " + earlier.string() + " (" + os_error() + ")");
    return ::renameat(folder.fd, earlier.filename().c_str(), folder.fd, kept.filename().c_str()) == 0
           || fail("NE MOGU DA PREIMENUJEM: " + earlier.string() + " (" + os_error() + ")");
}

bool FILE_SWAP(const std::string& fresh, const std::string& target, const std::string& keep_as,
               const std::function<bool()>& unchanged)
{
    const fs::path src = resolve_path(fresh);
    const fs::path dst = resolve_path(target);
    const fs::path kept = resolve_path(keep_as);
    if (src.empty() || dst.empty() || kept.empty())
        return false;
    if (!is_regular(src))
        return fail("NEMA DATOTEKE: " + src.string());
    // The folders of the three names are reached without another user's link (write_open.h).
    for (const fs::path* p : {&src, &dst, &kept}) {
        const int fd = open_folder_to_write(p->parent_path());
        if (fd < 0)
            return false;
        ::close(fd);
    }
    const Holder incoming(src);
    if (incoming.busy)
        return fail("DATOTEKA JE OTVORENA: " + src.string());
    if (!exists_no_throw(dst)) {
        if (::rename(src.c_str(), dst.c_str()) != 0)
            return fail("NE MOGU DA PREIMENUJEM: " + src.string() + " (" + os_error() + ")");
        // A swap stopped while the old file stood only as `keep_as` is done now.
        SETTLE_KEPT_EARLIER(dst.string(), kept.string());
        return true;
    }
    const Holder old(dst);
    if (old.busy)
        return fail("DATOTEKA JE OTVORENA: " + dst.string());
    // A swap stopped right before its rename left the old file under both names: it is kept
    // already (erasing that name would meet our own hold), only the rename is left to do.
    std::error_code ec;
    const bool kept_already = fs::equivalent(dst, kept, ec);
    // What a swap stopped before left of the file kept earlier is settled first.
    if (!kept_already && !SETTLE_KEPT_EARLIER(dst.string(), kept.string()))
        return false;
    const FolderOf folder(kept);
    if (folder.fd < 0)
        return false;
    const std::string kept_name = kept.filename().string();
    const fs::path earlier = kept_earlier_name(kept);
    const std::string earlier_name = earlier.filename().string();
    struct stat ks {};
    const bool kept_stands = !kept_already && lstat_of(kept, ks);
    if (kept_stands && !S_ISREG(ks.st_mode))
        return fail("NIJE OBIČNA DATOTEKA: " + kept.string() + " (" + not_regular_kind(ks.st_mode) + ")");
    std::optional<Holder> older;
    if (kept_stands) {
        older.emplace(kept);
        if (older->busy)
            return fail("DATOTEKA JE OTVORENA: " + kept.string());
    }
    // The file kept earlier steps aside under its hidden name until the fresh file has the
    // target's name: a second name where the file system has them, else a rename.
    bool aside = false;
    if (kept_stands) {
        if (::linkat(folder.fd, kept_name.c_str(), folder.fd, earlier_name.c_str(), 0) == 0)
            aside = true;
        else if (errno != EEXIST && ::renameat(folder.fd, kept_name.c_str(), folder.fd, earlier_name.c_str()) == 0)
            aside = true;
        else
            return fail((errno == EEXIST ? "DATOTEKA VEĆ POSTOJI: " + earlier.string()
                                         : "NE MOGU DA PREIMENUJEM: " + kept.string())
                        + " (" + os_error() + ")");
    }
    // Back under its own name in one step, in place of whatever `keep_as` names then.
    const auto put_back_earlier = [&] {
        if (aside)
            ::renameat(folder.fd, earlier_name.c_str(), folder.fd, kept_name.c_str());
    };
    // The old file under its second name; without second names it leaves the target's
    // name for a moment and comes back when the swap does not happen.
    const bool linked = kept_already || link_over(dst, kept);
    if (!linked && ::rename(dst.c_str(), kept.c_str()) != 0) {
        const std::string reason = os_error();
        put_back_earlier();
        return fail("NE MOGU DA PREIMENUJEM: " + dst.string() + " (" + reason + ")");
    }
    auto undo = [&] {
        if (kept_already)
            return;
        if (!linked)
            ::rename(kept.c_str(), dst.c_str());
        if (aside)
            put_back_earlier();
        else if (linked)
            ::unlink(kept.c_str());
    };
    if (unchanged && !unchanged()) {
        undo();
        return fail("Tabela je menjana za vreme zamene: " + target);
    }
    if (::rename(src.c_str(), dst.c_str()) != 0) {
        fail("NE MOGU DA PREIMENUJEM: " + src.string() + " (" + os_error() + ")");
        undo();
        return false;
    }
    // Done: the file kept earlier goes (a swap finished here after a stop had it set aside before).
    if (aside)
        ::unlinkat(folder.fd, earlier_name.c_str(), 0);
    else if (kept_already)
        SETTLE_KEPT_EARLIER(dst.string(), kept.string());
    return true;
}

} // namespace rt
