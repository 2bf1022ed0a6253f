#include "runtime/dbf_table.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include "runtime/dbf_journal.h"
#include "runtime/busy_wait.h"
#include "runtime/error.h"
#include "runtime/fdio.h"
#include "runtime/files.h"
#include "runtime/file_rights.h"
#include "runtime/filelock.h"
#include "runtime/write_open.h"

namespace rt {

namespace {

constexpr std::size_t BUFFER_BYTES = 256 * 1024;
constexpr std::size_t WHOLE_TABLE_BYTES = 32 * 1024 * 1024;   // exclusive reads cache a table this small whole
// Exclusive tables this small are read whole with one read rather than mapped: a map, its
// page faults and its unmap cost more than the read.
constexpr std::size_t UNMAPPED_TABLE_BYTES = 64 * 1024;
constexpr std::size_t SCAN_BLOCK_BYTES = 32 * 1024;            // a shared scan's block

std::string name_of(const std::filesystem::path& p) { return p.string(); }

// The read cache of the last table closed, kept for the next one read in large blocks: its
// memory is reused instead of being asked for and cleared anew at every open.
std::string& spare_cache()
{
    thread_local std::string spare;
    return spare;
}

void write_all(int fd, const char* data, std::size_t size, off_t at, const std::filesystem::path& p)
{
    if (!pwrite_all(fd, data, size, at))
        throw Error(std::string("Greška pisanja u tabelu (") + std::strerror(errno) + ")", name_of(p), "DBF");
}

// A failed read counts as a short one: every caller refuses fewer bytes than it asked for.
std::size_t read_some(int fd, char* data, std::size_t size, off_t at)
{
    bool failed = false;
    return pread_all(fd, data, size, at, failed);
}

off_t record_offset(const DbfTable& t, std::uint32_t recno)
{
    return static_cast<off_t>(t.header.header_len) + static_cast<off_t>(recno - 1) * t.header.record_len;
}

void unmap(DbfTable& t)
{
    if (t.map)
        ::munmap(const_cast<char*>(t.map), t.map_bytes);
    t.map = nullptr;
    t.map_bytes = 0;
    t.map_records = 0;
    t.map_entered = false;
}

// The mapping of the last exclusive table closed, kept for the next open of the same file:
// a table opened and closed again and again (the archive at every shift list) is not mapped
// and its pages entered anew each time. The pages of a shared mapping show the file as it is
// now, so the next open only checks that it is the same file (device and inode; the mapping
// keeps the file alive, so its inode is not given to another) of the same length; the
// mapping is not touched while it is kept, so a file shortened meanwhile harms nothing.
struct KeptMap {
    dev_t dev = 0;
    ino_t ino = 0;
    const char* map = nullptr;
    std::size_t bytes = 0;
    bool entered = false;

    void drop()
    {
        if (map)
            ::munmap(const_cast<char*>(map), bytes);
        map = nullptr;
        bytes = 0;
    }
    ~KeptMap() { drop(); }
};

KeptMap& kept_map()
{
    thread_local KeptMap kept;
    return kept;
}

// Whether the file lies on a disk of this computer. A map keeps the file open, and on a
// network share an open file of ours can stand in the way of another computer's program
// that wants the table for itself: there the map goes with the close.
bool on_local_disk(int fd)
{
    struct statfs fs {};
    if (::fstatfs(fd, &fs) != 0)
        return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case 0xEF53:        // ext2, ext3, ext4
    case 0x58465342:    // xfs
    case 0x9123683E:    // btrfs
    case 0xF2F52010:    // f2fs
    case 0x01021994:    // tmpfs
    case 0x794C7630:    // overlay
        return true;
    default:
        return false;
    }
}

// Keeps the table's mapping for a later open instead of unmapping it; only a large table's,
// whose pages cost something to enter again (a small one would push it out for nothing),
// and only on a local disk.
void keep_map(DbfTable& t)
{
    constexpr std::size_t WORTH_KEEPING = 1u << 20;
    struct stat st {};
    if (!t.map || t.map_bytes < WORTH_KEEPING || !on_local_disk(t.fd) || ::fstat(t.fd, &st) != 0) {
        unmap(t);
        return;
    }
    // The map refers to the open file, whose locks would otherwise outlive the close.
    unlock_all(t.fd);
    KeptMap& kept = kept_map();
    kept.drop();
    kept.dev = st.st_dev;
    kept.ino = st.st_ino;
    kept.map = t.map;
    kept.bytes = t.map_bytes;
    kept.entered = t.map_entered;
    t.map = nullptr;
    t.map_bytes = 0;
    t.map_records = 0;
    t.map_entered = false;
}

// The kept mapping when it is of this very file and `bytes` long (nullptr otherwise; a
// kept mapping of this file of another length is dropped); `entered` tells whether its
// pages were all entered.
const char* take_kept_map(const DbfTable& t, std::size_t bytes, bool& entered)
{
    KeptMap& kept = kept_map();
    struct stat st {};
    if (!kept.map || ::fstat(t.fd, &st) != 0 || st.st_dev != kept.dev || st.st_ino != kept.ino)
        return nullptr;
    if (kept.bytes != bytes || static_cast<std::size_t>(st.st_size) < bytes) {
        kept.drop();
        return nullptr;
    }
    const char* map = kept.map;
    entered = kept.entered;
    kept.map = nullptr;
    kept.bytes = 0;
    return map;
}

// Maps the file up to the end of its last record written (exclusive use only: nobody else
// shortens the file meanwhile, so every mapped page stays backed). False when the system
// refuses; the reads then go through the block cache.
bool map_records(DbfTable& t)
{
    unmap(t);
    if (!t.exclusive || t.disk_count == 0 || t.map_refused)
        return false;
    if (static_cast<std::size_t>(t.disk_count) * t.header.record_len <= UNMAPPED_TABLE_BYTES)
        return false;
    const std::size_t bytes = static_cast<std::size_t>(record_offset(t, t.disk_count + 1));
    bool entered = false;
    if (const char* kept = take_kept_map(t, bytes, entered)) {
        t.map = kept;
        t.map_bytes = bytes;
        t.map_records = t.disk_count;
        t.map_entered = entered;
        return true;
    }
    void* m = ::mmap(nullptr, bytes, PROT_READ, MAP_SHARED, t.fd, 0);
    if (m == MAP_FAILED) {
        t.map_refused = true;
        return false;
    }
    t.map = static_cast<const char*>(m);
    t.map_bytes = bytes;
    t.map_records = t.disk_count;
    return true;
}

// A record of an exclusive table from the mapping, mapped again when the table has grown
// since; nullptr when the file cannot be mapped.
const char* mapped_record(DbfTable& t, std::uint32_t recno)
{
    if (recno > t.map_records && !map_records(t))
        return nullptr;
    return t.map + record_offset(t, recno);
}

// Records the file really holds, at most the header's count.
std::uint32_t records_held(int fd, const DbfHeader& h, std::uint32_t announced)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_size < h.header_len)
        return 0;
    const std::uint64_t avail = static_cast<std::uint64_t>(st.st_size - h.header_len) / h.record_len;
    return announced < avail ? announced : static_cast<std::uint32_t>(avail);
}

void stamp_today(DbfHeader& h)
{
    const Date today = DATE();
    if (!today.empty()) {
        h.year = today.year();
        h.month = today.month();
        h.day = today.day();
    }
}

// The header's last update and record count. A shared table's count is first read again
// (the caller holds the append byte): another program may have appended since this handle
// last looked, and the count written never falls below what the header already announces.
void write_count(DbfTable& t)
{
    stamp_today(t.header);
    if (!t.exclusive) {
        char b[8];
        if (read_some(t.fd, b, sizeof b, 0) != sizeof b)
            throw Error("Greška čitanja tabele", name_of(t.path), "DBF");
        const std::uint32_t announced = records_held(t.fd, t.header, dbf_announced_count(std::string_view(b, sizeof b)));
        if (announced > t.disk_count)
            t.disk_count = t.header.count = announced;
    }
    DbfHeader on_disk = t.header;
    on_disk.count = t.disk_count;
    const std::string b = dbf_count_bytes(on_disk);
    write_all(t.fd, b.data(), b.size(), 1, t.path);
}

// The append byte of a shared table, waited for: appenders and committers of every process
// hold it only for a few writes. Taken in the middle of a write: nothing else of this program
// may run meanwhile, so the wait shows no box. A lock the file system refuses is told at once.
void take_append_lock(DbfTable& t, const char* operation)
{
    switch (take_quietly([&t] { return lock_append(t.fd); })) {
    case ByteLock::Taken:
        return;
    case ByteLock::NoLocks:
        throw Error(locks_refused(errno), name_of(t.path), operation);
    case ByteLock::Busy:
        break;
    }
    throw Error("Tabela je zauzeta", name_of(t.path), operation);
}

// Writes the header count of a shared table under the append byte.
void write_count_shared(DbfTable& t)
{
    take_append_lock(t, "DBCOMMIT");
    try {
        write_count(t);
    } catch (...) {
        unlock_append(t.fd);
        throw;
    }
    unlock_append(t.fd);
}

bool fail(const std::string& text)
{
    set_last_error(text);
    return false;
}

// Writes records and header to a new file under a temporary name, locked exclusive, then
// renames it over p; the new file has the rights of the one it replaces. write_records writes
// the records from offset at and returns how many it wrote; that number becomes h.count.
// Returns the new descriptor (locked), or throws.
int replace_file(const std::filesystem::path& p, DbfHeader& h,
                 const std::function<std::uint32_t(int fd, off_t at)>& write_records)
{
    // A link, a second name or anything but a table at the name is refused, not replaced:
    // it is not this program's table.
    if (const std::string unfit = unfit_name(p); !unfit.empty())
        throw Error(unfit, name_of(p), "DBF");
    // A new file of its own, never a name someone else put there (a link is not followed),
    // with the rights it keeps from its first byte: the old table's, or those of a new file
    // of the folder.
    std::filesystem::path tmp;
    const int fd = make_temporary_beside(p, tmp, 0600);
    if (fd < 0)
        throw Error("Ne mogu da napravim tabelu (" + last_error() + ")", "", "DBF");   // names the file not made
    if (!keep_rights_of(p, fd))
        give_new_file_rights(fd, new_file_rights(p.parent_path()));
    try {
        if (!lock_share(fd, true))
            throw Error("Tabela je zauzeta", name_of(p), "DBF");
        const off_t first = static_cast<off_t>(h.header_len);
        h.count = write_records(fd, first);
        const char end = DBF_END_MARK;
        write_all(fd, &end, 1, first + static_cast<off_t>(h.count) * h.record_len, p);
        const std::string head = dbf_header_bytes(h);
        write_all(fd, head.data(), head.size(), 0, p);
        // The new file is on disk before its name replaces the old one, so a crash leaves one
        // or the other whole; scratch tables of the process's own temporary folder die with it.
        if ((!in_scratch_folder(p) && ::fdatasync(fd) != 0) || ::rename(tmp.c_str(), p.c_str()) != 0)
            throw Error(std::string("Ne mogu da zamenim tabelu (") + std::strerror(errno) + ")", name_of(p), "DBF");
    } catch (...) {
        ::close(fd);
        ::unlink(tmp.c_str());
        throw;
    }
    return fd;
}

// Opens p and takes its share lock. A table is rewritten by writing a new file and renaming
// it over the old one while the old one is held exclusive; an open that reached the old file
// just before the rename gets its lock only after it, so once locked it checks that the path
// still names the file it holds, and otherwise opens again.
int open_locked(const std::filesystem::path& p, bool exclusive, bool readonly, int& mode)
{
    const std::string file = name_of(p);
    const auto refuse = [](const std::string& text, ErrorKind kind = ErrorKind::Failed) {
        set_last_error(text, kind);
        return -1;
    };
    // A link at the table's name is never followed, and nothing at the name stalls the open.
    constexpr int OPEN_FLAGS = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    // A table that is written is reached without another user's link on the way (write_open.h).
    struct Folder {
        int fd = AT_FDCWD;
        ~Folder()
        {
            if (fd >= 0)
                ::close(fd);
        }
    } folder;
    std::string at_name = p.string();
    if (!readonly) {
        folder.fd = open_folder_to_write(p.parent_path());
        if (folder.fd < 0) {
            if (errno == ENOENT)
                return refuse("Nema tabele: " + file);
            return refuse(last_error(), last_error_kind());
        }
        at_name = p.filename().string();
    }
    for (int attempt = 0;; ++attempt) {
        // An exclusive open needs a write lock, which needs a descriptor open for writing.
        int fd = ::openat(folder.fd, at_name.c_str(), (readonly && !exclusive ? O_RDONLY : O_RDWR) | OPEN_FLAGS);
        if (fd < 0 && readonly && (errno == EACCES || errno == EROFS))
            fd = ::openat(folder.fd, at_name.c_str(), O_RDONLY | OPEN_FLAGS);
        if (fd < 0) {
            if (errno == ENOENT)
                return refuse("Nema tabele: " + file);
            if (errno == ELOOP)
                return refuse(link_refusal() + ": " + file, ErrorKind::Foreign);
            const std::string failed = std::string("Tabela se ne može otvoriti (") + std::strerror(errno) + "): " + file;
            // A folder (or anything but a file) at the table's name is not the system's; nor is a
            // second name of a file where the table is written.
            struct stat at {};
            const bool unfit = ::lstat(p.c_str(), &at) == 0 && (!S_ISREG(at.st_mode) || (!readonly && at.st_nlink > 1));
            if (unfit)
                return refuse(unfit_name(p) + ": " + file, ErrorKind::Foreign);
            return refuse(failed);
        }
        struct stat st {};
        if (::fstat(fd, &st) != 0) {
            ::close(fd);
            return refuse("Nije tabela: " + file);
        }
        if (!S_ISREG(st.st_mode)) {
            const std::string unfit = unfit_to_write(fd);
            ::close(fd);
            return refuse(unfit + ": " + file, ErrorKind::Foreign);
        }
        // A table that is written has one name: a second one could be another user's link to
        // a file only its owner may write. A table only read may have more (an archive copy
        // kept under two names, see FILE_LINK).
        if (!readonly) {
            if (const std::string unfit = unfit_to_write(fd); !unfit.empty()) {
                ::close(fd);
                return refuse(unfit + ": " + file, ErrorKind::Foreign);
            }
            // Nor is another user's table written: it would stay theirs to change.
            if (const std::string theirs = foreign_file(fd, folder.fd, p); !theirs.empty()) {
                ::close(fd);
                return refuse(theirs + ": " + file, ErrorKind::Foreign);
            }
        }
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        mode = ::fcntl(fd, F_GETFL) & O_ACCMODE;
        if (!lock_share(fd, exclusive && mode == O_RDWR)) {
            if (lock_refused_by_system()) {
                const std::string why = std::strerror(errno);
                ::close(fd);
                return refuse(std::string(kLocksRefused) + " (" + why + "): " + file);
            }
            ::close(fd);
            return refuse("Tabela je zauzeta: " + file, ErrorKind::Busy);
        }
        if (names_file(p, fd))
            return fd;
        ::close(fd);
        if (attempt == 100)
            return refuse("Tabela je zauzeta: " + file, ErrorKind::Busy);
    }
}

// Empties a table held exclusive where it lies, with no new file, rename or forced flush:
// the header's record count goes to 0 first, in one write, then the file is cut after the
// header and the end mark. A program killed between the two leaves a table of no records
// whose file is longer than they need (an open counts the records the header announces).
void empty_in_place(DbfTable& t)
{
    unmap(t);
    t.cache.clear();
    t.cache_first = 0;
    t.header.count = t.disk_count = 0;
    stamp_today(t.header);
    write_count(t);
    const off_t end = static_cast<off_t>(t.header.header_len);
    const char mark = DBF_END_MARK;
    write_all(t.fd, &mark, 1, end, t.path);
    if (::ftruncate(t.fd, end + 1) != 0)
        throw Error(std::string("Greška pisanja u tabelu (") + std::strerror(errno) + ")", name_of(t.path), "ZAP");
    t.changed = false;
}

// A record of a shared table. A record that follows (or precedes) the one read last is read
// with its neighbours in one block, which serves the next records of the scan: they show
// the file as it stood when the block was read, as a read of each would have shown it a
// moment later. Any other record is read alone; dbf_drop_block ends the block.
void read_shared(DbfTable& t, std::uint32_t recno, std::string& rec)
{
    const std::size_t len = t.header.record_len;
    const std::uint32_t cached = static_cast<std::uint32_t>(t.cache.size() / len);
    if (t.cache_first != 0 && recno >= t.cache_first && recno < t.cache_first + cached) {
        rec.assign(t.cache, static_cast<std::size_t>(recno - t.cache_first) * len, len);
        t.last_read = recno;
        return;
    }
    const bool forward = t.last_read != 0 && recno == t.last_read + 1;
    const bool backward = t.last_read != 0 && recno + 1 == t.last_read;
    if (!forward && !backward) {
        dbf_drop_block(t);
        t.last_read = recno;
        rec.resize(len);
        if (read_some(t.fd, rec.data(), len, record_offset(t, recno)) != len)
            throw Error("Greška čitanja tabele", name_of(t.path), "DBF");
        return;
    }
    t.last_read = recno;
    const std::uint32_t block = static_cast<std::uint32_t>(std::max<std::size_t>(1, SCAN_BLOCK_BYTES / len));
    const std::uint32_t first = forward ? recno : (recno > block ? recno - block + 1 : 1);
    const std::uint32_t n = forward ? std::min(block, t.disk_count - first + 1) : recno - first + 1;
    t.cache.resize(static_cast<std::size_t>(n) * len);
    const std::size_t got = read_some(t.fd, t.cache.data(), t.cache.size(), record_offset(t, first));
    t.cache.resize(got - got % len);
    t.cache_first = first;
    if (recno >= first + t.cache.size() / len) {
        dbf_drop_block(t);
        throw Error("Greška čitanja tabele", name_of(t.path), "DBF");
    }
    rec.assign(t.cache, static_cast<std::size_t>(recno - first) * len, len);
}

} // namespace

void dbf_drop_block(DbfTable& t)
{
    if (t.exclusive)
        return;
    t.cache.clear();
    t.cache_first = 0;
    t.last_read = 0;
}

bool dbf_is_open(const DbfTable& t) { return t.fd >= 0; }

bool dbf_cut_short(const std::filesystem::path& p)
{
    const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    std::string head(DBF_PREFIX_SIZE, '\0');
    struct stat st {};
    std::uint64_t header_len = 0;
    bool read = false;
    try {
        head.resize(read_some(fd, head.data(), head.size(), 0));
        header_len = dbf_header_length(head, name_of(p));   // throws for what is no dBASE table
        read = ::fstat(fd, &st) == 0;   // after the count: a table only grows meanwhile
    } catch (const Error&) {
    }
    ::close(fd);
    if (!read)
        return false;
    const std::uint64_t record_len = static_cast<unsigned char>(head[10]) | static_cast<unsigned char>(head[11]) << 8;
    const std::uint64_t announced = dbf_announced_count(head);
    const std::uint64_t size = static_cast<std::uint64_t>(st.st_size);
    if (size >= header_len + announced * record_len)
        return false;
    const std::uint64_t whole = size <= header_len ? 0 : (size - header_len) / record_len;
    fail("Tabela je prekinuta, kraća od svog zaglavlja (najavljenih slogova: " + std::to_string(announced)
         + ", celih: " + std::to_string(whole) + "): " + name_of(p));
    return true;
}

bool dbf_open(DbfTable& t, const std::filesystem::path& p, bool exclusive, bool readonly)
{
    t = DbfTable{};
    const std::string file = name_of(p);
    int mode = 0;
    const int fd = open_locked(p, exclusive, readonly, mode);
    if (fd < 0)
        return false;
    std::uint32_t held = 0;
    try {
        std::string head(DBF_PREFIX_SIZE, '\0');
        head.resize(read_some(fd, head.data(), head.size(), 0));
        const std::size_t len = dbf_header_length(head, file);
        // The first record's deletion byte comes with the header in the same read: it shows
        // whether the records start where the header says.
        head.resize(len + 1);
        head.resize(read_some(fd, head.data(), len + 1, 0));
        t.header = parse_dbf_header(head, file);
        held = records_held(fd, t.header, t.header.count);
        if (held > 0 && (head.size() <= len || !dbf_record_mark_ok(head[len])))
            dbf_bad_record_mark(1, file);
    } catch (const Error& e) {
        ::close(fd);
        t = DbfTable{};
        return fail(e.what());
    }
    t.path = p;
    t.fd = fd;
    t.exclusive = exclusive;
    t.fd_writable = mode == O_RDWR;
    t.readonly = readonly || !t.header.writable || mode != O_RDWR;
    t.disk_count = held;
    t.header.count = t.disk_count;
    try {
        journal_recover(t);   // rewrites torn by programs killed while writing
    } catch (const Error& e) {
        ::close(fd);
        t = DbfTable{};
        return fail(e.what());
    }
    return true;
}

bool dbf_close(DbfTable& t)
{
    if (t.fd < 0)
        return true;
    bool ok = true;
    try {
        dbf_flush(t);
    } catch (const Error& e) {
        ok = fail(e.what());
    }
    keep_map(t);
    ::close(t.fd);
    journal_close(t);
    if (t.cache.capacity() > spare_cache().capacity())
        spare_cache().swap(t.cache);
    t = DbfTable{};
    return ok;
}

bool dbf_create(const std::filesystem::path& p, const Structure& s, bool carry_raw, unsigned char version)
{
    const std::string file = name_of(p);
    DbfHeader h;
    try {
        h = make_dbf_header(s, file, DATE(), carry_raw, version);
    } catch (const Error& e) {
        return fail(e.what());
    }
    // A new table of the process's own temporary folder is nobody else's to see half made:
    // it is written where it stands.
    if (in_scratch_folder(p)) {
        const int fd = ::open(p.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0) {
            bool ok = true;
            try {
                std::string head = dbf_header_bytes(h);   // header_len bytes
                head += DBF_END_MARK;
                write_all(fd, head.data(), head.size(), 0, p);
            } catch (const Error& e) {
                ok = fail(e.what());
                ::unlink(p.c_str());
            }
            ::close(fd);
            return ok;
        }
    }
    // A link, a second name or anything but a table at the name is not this program's table:
    // nothing is put in its place, and the refusal says what stands there.
    if (const std::string unfit = unfit_name(p); !unfit.empty()) {
        set_last_error(unfit + ": " + file, ErrorKind::Foreign);
        return false;
    }
    // The old table stays held until the new one has its name, so nobody writes to a file
    // that is about to be replaced.
    bool busy = false;
    const int old = hold_file(p, busy);
    if (busy) {
        set_last_error("Tabela je zauzeta: " + file, ErrorKind::Busy);
        return false;
    }
    bool ok = true;
    try {
        const int fd = replace_file(p, h, [](int, off_t) { return std::uint32_t{0}; });
        ::close(fd);
    } catch (const Error& e) {
        ok = fail(e.what());
    }
    if (old >= 0)
        ::close(old);
    return ok;
}

CreateOpen dbf_create_open(DbfTable& t, const std::filesystem::path& p, DbfHeader h, std::string_view records,
                           std::uint32_t count, bool exclusive)
{
    t = DbfTable{};
    if (!in_scratch_folder(p))
        return CreateOpen::NotNew;
    const std::string file = name_of(p);
    if (records.size() != static_cast<std::size_t>(count) * h.record_len) {
        fail("Pogrešna dužina slogova: " + file);
        return CreateOpen::Failed;
    }
    h.count = count;
    std::string bytes = dbf_header_bytes(h);   // header_len bytes
    bytes += records;
    bytes += DBF_END_MARK;
    const int fd = ::open(p.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (errno == EEXIST)
            return CreateOpen::NotNew;
        fail(std::string("Tabela se ne može napraviti (") + std::strerror(errno) + "): " + file);
        return CreateOpen::Failed;
    }
    try {
        write_all(fd, bytes.data(), bytes.size(), 0, p);
    } catch (const Error& e) {
        ::close(fd);
        ::unlink(p.c_str());
        fail(e.what());
        return CreateOpen::Failed;
    }
    lock_share(fd, exclusive);   // a file just made: nobody else holds it
    t.header = std::move(h);
    t.path = p;
    t.fd = fd;
    t.exclusive = exclusive;
    t.fd_writable = true;
    t.readonly = !t.header.writable;
    t.disk_count = count;
    // What an exclusive read of a table this small would load at once is at hand already.
    if (exclusive && count > 0 && records.size() <= UNMAPPED_TABLE_BYTES) {
        if (t.cache.capacity() < records.size())
            t.cache.swap(spare_cache());
        t.cache.assign(records);
        t.cache_first = 1;
    }
    return CreateOpen::Made;
}

std::uint32_t dbf_count(DbfTable& t)
{
    if (t.fd < 0)
        return 0;
    if (!t.exclusive) {
        char b[8];
        if (read_some(t.fd, b, sizeof b, 0) == sizeof b) {
            t.disk_count = records_held(t.fd, t.header, dbf_announced_count(std::string_view(b, sizeof b)));
            t.header.count = t.disk_count;
        }
    }
    return t.header.count;
}

namespace {

void read_record(DbfTable& t, std::uint32_t recno, std::string& rec)
{
    const std::size_t len = t.header.record_len;
    if (recno == 0 || recno > t.header.count)
        throw Error("Slog " + std::to_string(recno) + " ne postoji", name_of(t.path), "DBF");
    if (recno > t.disk_count) {
        rec.assign(t.pending, static_cast<std::size_t>(recno - t.disk_count - 1) * len, len);
        return;
    }
    if (!t.exclusive) {
        read_shared(t, recno, rec);
        return;
    }
    if (const char* r = mapped_record(t, recno)) {
        rec.assign(r, len);
        return;
    }
    const std::uint32_t cached = static_cast<std::uint32_t>(t.cache.size() / len);
    if (t.cache_first == 0 || recno < t.cache_first || recno >= t.cache_first + cached) {
        std::uint32_t block = static_cast<std::uint32_t>(std::max<std::size_t>(1, BUFFER_BYTES / len));
        std::uint32_t first = recno;
        if (t.cache_first != 0 && recno + 1 == t.cache_first)   // walking backwards
            first = recno > block ? recno - block + 1 : 1;
        if (static_cast<std::size_t>(t.disk_count) * len <= WHOLE_TABLE_BYTES) {
            first = 1;   // a small table is read whole once: index order then costs no reads
            block = t.disk_count;
        }
        const std::uint32_t n = std::min(block, t.disk_count - first + 1);
        if (t.cache.capacity() < static_cast<std::size_t>(n) * len)
            t.cache.swap(spare_cache());
        t.cache.resize(static_cast<std::size_t>(n) * len);
        const std::size_t got = read_some(t.fd, t.cache.data(), t.cache.size(), record_offset(t, first));
        t.cache.resize(got - got % len);
        t.cache_first = first;
        if (recno >= first + t.cache.size() / len) {
            t.cache.clear();
            t.cache_first = 0;
            throw Error("Greška čitanja tabele", name_of(t.path), "DBF");
        }
    }
    rec.assign(t.cache, static_cast<std::size_t>(recno - t.cache_first) * len, len);
}

} // namespace

void dbf_read(DbfTable& t, std::uint32_t recno, std::string& rec)
{
    read_record(t, recno, rec);
    // A record that does not start with its deletion byte is read from the wrong place.
    if (!dbf_record_mark_ok(rec[0]))
        dbf_bad_record_mark(recno, name_of(t.path));
}

void dbf_read_block(DbfTable& t, std::uint32_t first, std::uint32_t n, std::string& out)
{
    const std::size_t len = t.header.record_len;
    if (first == 0 || n > t.header.count || first - 1 > t.header.count - n)
        throw Error("Slog " + std::to_string(first) + " ne postoji", name_of(t.path), "DBF");
    out.resize(static_cast<std::size_t>(n) * len);
    const std::uint32_t on_disk = first <= t.disk_count ? std::min(n, t.disk_count - first + 1) : 0;
    const std::size_t disk_bytes = static_cast<std::size_t>(on_disk) * len;
    if (on_disk > 0 && read_some(t.fd, out.data(), disk_bytes, record_offset(t, first)) != disk_bytes)
        throw Error("Greška čitanja tabele", name_of(t.path), "DBF");
    if (on_disk < n)
        std::memcpy(out.data() + disk_bytes,
                    t.pending.data() + static_cast<std::size_t>(first + on_disk - t.disk_count - 1) * len,
                    out.size() - disk_bytes);
}

const char* dbf_records_in_memory(DbfTable& t, std::uint32_t count)
{
    if (!t.exclusive || count == 0 || count != t.disk_count || !t.pending.empty())
        return nullptr;
    const std::size_t len = t.header.record_len;
    if (static_cast<std::size_t>(count) * len <= UNMAPPED_TABLE_BYTES) {
        std::string first;
        dbf_read(t, 1, first);   // a table this small is read whole into the cache
        return t.cache_first == 1 && t.cache.size() == static_cast<std::size_t>(count) * len ? t.cache.data() : nullptr;
    }
    if (!mapped_record(t, count))
        return nullptr;
    // Every record will be read: the pages are entered in one call rather than one fault
    // at a time (a hint only; what it leaves out is faulted in as it is read), once per map.
    if (!t.map_entered)
        ::madvise(const_cast<char*>(t.map), t.map_bytes, MADV_POPULATE_READ);
    t.map_entered = true;
    return t.map + record_offset(t, 1);
}

void dbf_write(DbfTable& t, std::uint32_t recno, const std::string& rec)
{
    const std::size_t len = t.header.record_len;
    if (t.readonly)
        throw Error("Tabela je otvorena samo za čitanje", name_of(t.path), "DBF");
    if (recno == 0 || recno > t.header.count || rec.size() != len)
        throw Error("Slog " + std::to_string(recno) + " ne postoji", name_of(t.path), "DBF");
    t.changed = true;
    dbf_drop_block(t);
    if (recno > t.disk_count) {
        t.pending.replace(static_cast<std::size_t>(recno - t.disk_count - 1) * len, len, rec);
        return;
    }
    journal_write(t, record_offset(t, recno), rec);
    const std::size_t cached = t.cache.size() / len;
    if (t.cache_first != 0 && recno >= t.cache_first && recno < t.cache_first + cached)
        t.cache.replace(static_cast<std::size_t>(recno - t.cache_first) * len, len, rec);
}

std::uint32_t dbf_append(DbfTable& t, const std::string& rec)
{
    if (t.readonly)
        throw Error("Tabela je otvorena samo za čitanje", name_of(t.path), "DBF");
    if (rec.size() != t.header.record_len)
        throw Error("Pogrešna dužina sloga", name_of(t.path), "DBF");
    if (t.header.count == UINT32_MAX)
        throw Error("Tabela je puna", name_of(t.path), "DBF");
    if (t.exclusive) {
        t.changed = true;
        t.pending += rec;
        ++t.header.count;
        const std::uint32_t recno = t.header.count;
        if (t.pending.size() >= BUFFER_BYTES)
            dbf_flush(t);
        return recno;
    }
    // Shared: the append byte serialises appenders of every process for the few writes below.
    dbf_drop_block(t);
    take_append_lock(t, "DBAPPEND");
    std::uint32_t locked = 0;
    try {
        const std::uint32_t recno = dbf_count(t) + 1;
        // The new record is locked before it exists: until its writer releases it, another
        // program sees an append in progress, not a record its indexes lack.
        if (lock_record(t.fd, recno, t.fd_writable))
            locked = recno;
        std::string bytes = rec;
        bytes += DBF_END_MARK;
        write_all(t.fd, bytes.data(), bytes.size(), record_offset(t, recno), t.path);
        t.disk_count = t.header.count = recno;
        // Only a record written changes the table: a refused append leaves nothing for
        // the close to write (and so nothing to wait for the append byte again).
        t.changed = true;
        write_count(t);
        unlock_append(t.fd);
        return recno;
    } catch (...) {
        // A failed append leaves no append in progress behind for the others.
        if (locked != 0)
            unlock_record(t.fd, locked);
        unlock_append(t.fd);
        throw;
    }
}

void dbf_flush(DbfTable& t)
{
    if (t.fd < 0 || t.readonly)
        return;
    if (!t.pending.empty()) {
        t.pending += DBF_END_MARK;
        write_all(t.fd, t.pending.data(), t.pending.size(), record_offset(t, t.disk_count + 1), t.path);
        t.pending.clear();
        t.disk_count = t.header.count;
        write_count(t);
        t.changed = false;
    } else if (t.changed) {
        if (t.exclusive)
            write_count(t);
        else
            write_count_shared(t);
        t.changed = false;
    }
}

void dbf_rewrite(DbfTable& t, const std::function<bool(const std::string&)>& keep)
{
    if (t.readonly)
        throw Error("Tabela je otvorena samo za čitanje", name_of(t.path), "DBF");
    if (!t.exclusive)
        throw Error("Tabela nije otvorena isključivo", name_of(t.path), "PACK");
    dbf_flush(t);
    if (!keep && t.journal_slot < 0) {
        empty_in_place(t);
        return;
    }
    // The kept records go out through a buffer of bounded size, in one pass over the table.
    DbfHeader h = t.header;
    stamp_today(h);
    const int fd = replace_file(t.path, h, [&](int out, off_t at) {
        std::uint32_t kept = 0;
        if (!keep)
            return kept;
        std::string chunk, rec;
        for (std::uint32_t r = 1; r <= t.disk_count; ++r) {
            dbf_read(t, r, rec);
            if (!keep(rec))
                continue;
            ++kept;
            chunk += rec;
            if (chunk.size() >= BUFFER_BYTES) {
                write_all(out, chunk.data(), chunk.size(), at, t.path);
                at += static_cast<off_t>(chunk.size());
                chunk.clear();
            }
        }
        write_all(out, chunk.data(), chunk.size(), at, t.path);
        return kept;
    });
    unmap(t);
    t.map_refused = false;
    ::close(t.fd);
    t.fd = fd;
    t.header = h;
    t.disk_count = h.count;
    t.cache.clear();
    t.cache_first = 0;
    t.changed = false;
}

} // namespace rt
