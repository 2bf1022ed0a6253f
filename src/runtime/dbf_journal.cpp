#include "runtime/dbf_journal.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "runtime/error.h"
#include "runtime/fdio.h"
#include "runtime/file_rights.h"
#include "runtime/filelock.h"
#include "runtime/owners.h"
#include "runtime/write_open.h"

namespace rt {

namespace {

constexpr std::uint32_t MAGIC = 0x4C4E4A4B;        // "KJNL"
constexpr std::size_t HEAD = 32;                    // magic, length, device, inode, offset
constexpr std::size_t SUM = 8;                      // checksum after the two records
constexpr off_t SLOT_BYTES = 132 * 1024;            // a head and two records of up to 65535 bytes
constexpr off_t PAGE = 4096;                        // the smallest page the system copies by
constexpr std::uint32_t MAX_SLOTS = 4096;

void put(std::string& b, std::size_t at, std::uint64_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

std::uint64_t get(const std::string& b, std::size_t at, int bytes)
{
    std::uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = v << 8 | static_cast<unsigned char>(b[at + i]);
    return v;
}

std::uint64_t checksum(const char* p, std::size_t n)
{
    std::uint64_t h = 1469598103934665603ull;
    for (std::size_t i = 0; i < n; ++i)
        h = (h ^ static_cast<unsigned char>(p[i])) * 1099511628211ull;
    return h;
}

std::filesystem::path journal_path(const DbfTable& t)
{
    return t.path.parent_path() / ("." + t.path.filename().string() + ".jnl");
}

[[noreturn]] void write_failed(const DbfTable& t)
{
    throw Error(std::string("Greška pisanja u tabelu (") + std::strerror(errno) + ")", t.path.string(), "DBF");
}

void write_or_throw(const DbfTable& t, int fd, const void* data, std::size_t n, off_t at)
{
    if (!pwrite_all(fd, data, n, at))
        write_failed(t);
}

bool read_exactly(int fd, void* data, std::size_t n, off_t at)
{
    bool failed = false;
    return pread_all(fd, data, n, at, failed) == n;
}

bool crosses_page(off_t at, std::size_t len) { return at / PAGE != (at + static_cast<off_t>(len) - 1) / PAGE; }

// The record as a write killed at one of its page boundaries leaves it: new bytes up to the
// boundary, old ones after it.
bool torn_between(const std::string& now, const std::string& before, const std::string& after, off_t at)
{
    const std::size_t len = now.size();
    for (off_t b = (at / PAGE + 1) * PAGE; b < at + static_cast<off_t>(len); b += PAGE) {
        const std::size_t cut = static_cast<std::size_t>(b - at);
        if (now.compare(0, cut, after, 0, cut) == 0 && now.compare(cut, len - cut, before, cut, len - cut) == 0)
            return true;
    }
    return false;
}

void clear_slot(const DbfTable& t, int jfd, std::uint32_t slot)
{
    const char zero[4] = {};
    write_or_throw(t, jfd, zero, sizeof zero, static_cast<off_t>(slot) * SLOT_BYTES);
}

// The entry of a slot whose holder is gone (the caller holds the slot's lock): the torn
// record completed, then the slot cleared.
void settle_slot(DbfTable& t, int jfd, std::uint32_t slot)
{
    const off_t base = static_cast<off_t>(slot) * SLOT_BYTES;
    std::string head(HEAD, '\0');
    if (!read_exactly(jfd, head.data(), HEAD, base) || get(head, 0, 4) != MAGIC)
        return;
    const std::size_t len = static_cast<std::size_t>(get(head, 4, 4));
    struct stat st {};
    if (len == 0 || len != t.header.record_len || ::fstat(t.fd, &st) != 0 ||
        get(head, 8, 8) != static_cast<std::uint64_t>(st.st_dev) || get(head, 16, 8) != static_cast<std::uint64_t>(st.st_ino)) {
        clear_slot(t, jfd, slot);   // an entry of another table or of an earlier file of this name
        return;
    }
    std::string entry(HEAD + 2 * len + SUM, '\0');
    if (!read_exactly(jfd, entry.data(), entry.size(), base) ||
        checksum(entry.data(), HEAD + 2 * len) != get(entry, HEAD + 2 * len, 8)) {
        clear_slot(t, jfd, slot);   // the writer died writing the entry: the table was not touched
        return;
    }
    const off_t at = static_cast<off_t>(get(head, 24, 8));
    const std::string before = entry.substr(HEAD, len), after = entry.substr(HEAD + len, len);
    std::string now(len, '\0');
    if (at < t.header.header_len || !read_exactly(t.fd, now.data(), len, at)) {
        clear_slot(t, jfd, slot);
        return;
    }
    if (now != after && torn_between(now, before, after, at)) {
        // In shared use another program may be rewriting the record: leave it to the next open.
        const std::uint32_t recno = static_cast<std::uint32_t>((at - t.header.header_len) / t.header.record_len + 1);
        if (!t.exclusive && !lock_record(t.fd, recno, true))
            return;
        const bool ok = pwrite_all(t.fd, after.data(), len, at);
        if (!t.exclusive)
            unlock_record(t.fd, recno);
        if (!ok)
            write_failed(t);
    }
    clear_slot(t, jfd, slot);
}

// Whether the user `uid` may write the table (its owner, root, everyone, or a member of its
// group where the group may write it).
bool may_write_table(uid_t uid, const struct stat& table)
{
    if (uid == 0 || uid == table.st_uid || (table.st_mode & S_IWOTH))
        return true;
    if (!(table.st_mode & S_IWGRP))
        return false;
    struct passwd pw {};
    struct passwd* found = nullptr;
    std::vector<char> buf(16384);
    if (::getpwuid_r(uid, &pw, buf.data(), buf.size(), &found) != 0 || !found)
        return false;
    if (pw.pw_gid == table.st_gid)
        return true;
    int count = 64;
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    if (::getgrouplist(pw.pw_name, pw.pw_gid, groups.data(), &count) < 0) {
        groups.resize(static_cast<std::size_t>(count));
        if (::getgrouplist(pw.pw_name, pw.pw_gid, groups.data(), &count) < 0)
            return false;
    }
    groups.resize(static_cast<std::size_t>(count));
    return std::find(groups.begin(), groups.end(), table.st_gid) != groups.end();
}

// Why the opened journal may not be used: "" when it may. The journal's entries are written
// into the table when an open finds a write torn, so whoever may change the journal could
// write the table: it must be a plain file of one name (no link to another file), and each
// who may write it (its owner, its group, everyone) must be allowed to write the table anyway.
std::string journal_refused(const DbfTable& t, int jfd)
{
    struct stat j {}, table {};
    if (::fstat(jfd, &j) != 0 || ::fstat(t.fd, &table) != 0)
        return std::strerror(errno);
    if (!S_ISREG(j.st_mode))
        return "nije običan fajl (folder, cev ili uređaj)";
    if (j.st_nlink != 1)
        return "ima i drugo ime (hard link)";
    if (j.st_uid != ::geteuid() && !may_write_table(j.st_uid, table))
        return "pripada korisniku koji ne sme da menja tabelu";
    // Another user's journal stays theirs to rewrite after this program wrote it: only one of
    // this user's, root's or (in an office folder) an office member's is used.
    const std::filesystem::path folder = journal_path(t).parent_path();
    const int folder_fd = ::open(folder.empty() ? "." : folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    const bool counts = folder_fd >= 0 && owner_counts_in(j.st_uid, folder_fd);
    if (folder_fd >= 0)
        ::close(folder_fd);
    if (!counts) {
        const std::optional<UserEntry> owner = user_entry(j.st_uid);
        return "pripada drugom korisniku (" + (owner ? owner->name : std::to_string(j.st_uid)) + ")";
    }
    if ((j.st_mode & S_IWGRP) && !(table.st_mode & S_IWOTH) && !((table.st_mode & S_IWGRP) && table.st_gid == j.st_gid))
        return "mogu da ga menjaju i korisnici koji ne smeju da menjaju tabelu (grupa)";
    if ((j.st_mode & S_IWOTH) && !(table.st_mode & S_IWOTH))
        return "mogu da ga menjaju svi korisnici, a tabelu ne";
    return "";
}

// A journal made here gets the rights of its table (each who may write the journal may write
// the table) less the umask; in an office folder the office group's write too where the table
// is the group's and the group may write it, so that every operator who writes the table
// journals its rewrites. Made 0600 first, so nobody else can open it before it has them; the
// group's write only with the table's group.
void give_table_rights(const DbfTable& t, int jfd)
{
    struct stat j {}, table {};
    if (::fstat(jfd, &j) != 0 || ::fstat(t.fd, &table) != 0)
        return;
    mode_t mode = (table.st_mode & 0666 & ~current_umask()) | S_IRUSR | S_IWUSR;
    const std::optional<gid_t> office = joined_office_group(journal_path(t).parent_path());
    if (office && table.st_gid == *office && (table.st_mode & S_IWGRP))
        mode |= S_IRGRP | S_IWGRP;
    if ((mode & S_IWGRP) && j.st_gid != table.st_gid && ::fchown(jfd, static_cast<uid_t>(-1), table.st_gid) != 0)
        mode &= ~static_cast<mode_t>(S_IWGRP);
    ::fchmod(jfd, mode);
}

// The table's journal opened for reading and writing: never through a link (O_NOFOLLOW), and
// when `create`, made new (O_EXCL) where there is none. -1 when there is none or it cannot be
// opened (errno); throws rt::Error naming the journal when one is there that may not be used.
int open_journal(const DbfTable& t, bool create, int again = 0)
{
    const std::filesystem::path p = journal_path(t);
    // The folder as it is walked to, never through another user's link: a refused link on the
    // way refuses the journal as one at its name does.
    const int folder_fd = open_folder_to_write(p.parent_path());
    if (folder_fd < 0 && errno != ELOOP)
        return -1;
    const std::string name = p.filename().string();
    int jfd = -1;
    for (int tries = 0; folder_fd >= 0 && jfd < 0 && tries < 8; ++tries) {
        jfd = ::openat(folder_fd, name.c_str(), O_RDWR | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        struct stat opened {};
        if (jfd >= 0 && ::fstat(jfd, &opened) == 0 && opened.st_nlink == 0) {
            // Removed by its last user right after the open (remove_unused): opened again.
            ::close(jfd);
            jfd = -1;
            errno = ENOENT;
            if (create)
                continue;
        }
        if (jfd >= 0 || errno != ENOENT || !create)
            break;
        jfd = ::openat(folder_fd, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (jfd >= 0)
            give_table_rights(t, jfd);
        else if (errno != EEXIST)
            break;   // made by another program meanwhile: opened as it is
    }
    const int error = errno;
    if (folder_fd >= 0 && jfd >= 0)
        ::close(folder_fd);
    std::string refused;
    if (folder_fd < 0) {
        refused = last_error();
    } else if (jfd < 0) {
        // Anything but a regular file at the name (a link, a folder, a socket) is refused: the
        // rewrite is not made without the journal as if there were none.
        struct stat there {};
        const bool plain = error == ENOENT || ::fstatat(folder_fd, name.c_str(), &there, AT_SYMLINK_NOFOLLOW) != 0
                           || S_ISREG(there.st_mode);
        ::close(folder_fd);
        if (plain) {
            errno = error;
            return -1;
        }
        refused = S_ISLNK(there.st_mode) ? "veza (link) ka drugom fajlu"
                                         : "nije običan fajl (folder, cev ili uređaj)";
    } else {
        refused = journal_refused(t, jfd);
        struct stat opened {};
        if (!refused.empty() && ::fstat(jfd, &opened) == 0 && opened.st_nlink == 0) {
            // Removed by its last user meanwhile (remove_unused): the name is looked up again.
            ::close(jfd);
            if (again < 8)
                return open_journal(t, create, again + 1);
            errno = ENOENT;
            return -1;
        }
    }
    if (refused.empty())
        return jfd;
    if (jfd >= 0)
        ::close(jfd);
    std::error_code ec;
    const std::filesystem::path named = std::filesystem::absolute(p, ec);
    throw Error("Dnevnik tabele se ne koristi: " + (ec ? p : named).string() + ": " + refused
                    + "; obrišite ga pa ponovite upis (zapis nije upisan)",
                t.path.string(), "DBF");
}

// The handle's own slot, taken on its first journaled write; false when the journal cannot be
// opened (a folder we may not write in): the rewrite then goes straight to the table. A journal
// that is there but may not be used is refused (rt::Error): nothing is written through it. A
// journal removed by its last user meanwhile (remove_unused) is made again.
bool own_slot(DbfTable& t)
{
    if (t.journal_fd >= 0)
        return true;
    for (int tries = 0; tries < 8; ++tries) {
        const int jfd = open_journal(t, true);
        if (jfd < 0)
            return false;
        for (std::uint32_t slot = 0; slot < MAX_SLOTS; ++slot) {
            if (!lock_record(jfd, slot, true))
                continue;
            if (!names_file(journal_path(t), jfd))
                break;   // removed while it was opened: opened anew
            try {
                settle_slot(t, jfd, slot);
            } catch (...) {
                ::close(jfd);
                throw;
            }
            t.journal_fd = jfd;
            t.journal_slot = slot;
            return true;
        }
        ::close(jfd);
    }
    return false;
}

// Removes the journal open on jfd at path when nobody holds a slot in it (its slots all locked
// here at once) and, unless `entries_too`, no entry waits in it. The name is removed only while
// it still names that file; an open that reached the file before finds its name gone once it
// holds its slot (own_slot) and makes the journal again.
bool remove_unused(const std::filesystem::path& path, int jfd, bool entries_too)
{
    if (!lock_records(jfd, 0, MAX_SLOTS))
        return false;
    struct stat st {};
    if (::fstat(jfd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1)
        return false;
    if (!entries_too) {
        const off_t slots = (st.st_size + SLOT_BYTES - 1) / SLOT_BYTES;
        for (off_t slot = 0; slot < slots; ++slot) {
            unsigned char magic[4] = {};
            if (!read_exactly(jfd, magic, sizeof magic, slot * SLOT_BYTES))
                continue;   // a slot cut short holds no entry
            if ((magic[0] | magic[1] << 8 | magic[2] << 16 | static_cast<std::uint32_t>(magic[3]) << 24) == MAGIC)
                return false;
        }
    }
    const int folder_fd = open_folder_to_write(path.parent_path());
    if (folder_fd < 0)
        return false;
    const std::string name = path.filename().string();
    struct stat there {};
    const bool same = ::fstatat(folder_fd, name.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0
                      && there.st_dev == st.st_dev && there.st_ino == st.st_ino;
    const bool removed = same && ::unlinkat(folder_fd, name.c_str(), 0) == 0;
    ::close(folder_fd);
    return removed;
}

} // namespace

void journal_write(DbfTable& t, off_t at, const std::string& rec)
{
    const std::size_t len = rec.size();
    if (!crosses_page(at, len) || !own_slot(t)) {
        write_or_throw(t, t.fd, rec.data(), len, at);
        return;
    }
    struct stat st {};
    if (::fstat(t.fd, &st) != 0)
        write_failed(t);
    std::string entry(HEAD + 2 * len + SUM, '\0');
    put(entry, 0, MAGIC, 4);
    put(entry, 4, len, 4);
    put(entry, 8, static_cast<std::uint64_t>(st.st_dev), 8);
    put(entry, 16, static_cast<std::uint64_t>(st.st_ino), 8);
    put(entry, 24, static_cast<std::uint64_t>(at), 8);
    if (!read_exactly(t.fd, entry.data() + HEAD, len, at))
        throw Error("Greška čitanja tabele", t.path.string(), "DBF");
    entry.replace(HEAD + len, len, rec);
    put(entry, HEAD + 2 * len, checksum(entry.data(), HEAD + 2 * len), 8);
    const off_t base = static_cast<off_t>(t.journal_slot) * SLOT_BYTES;
    write_or_throw(t, t.journal_fd, entry.data(), entry.size(), base);
    write_or_throw(t, t.fd, rec.data(), len, at);
    clear_slot(t, t.journal_fd, static_cast<std::uint32_t>(t.journal_slot));
}

void journal_recover(DbfTable& t)
{
    if (!t.fd_writable)
        return;
    // A journal that may not be used completes nothing: a write through it is refused later.
    int jfd = -1;
    try {
        jfd = open_journal(t, false);
    } catch (const Error&) {
        return;
    }
    struct stat st {};
    if (jfd < 0 || ::fstat(jfd, &st) != 0) {
        if (jfd >= 0)
            ::close(jfd);
        return;
    }
    const std::uint32_t slots = static_cast<std::uint32_t>(
        std::min<off_t>(MAX_SLOTS, (st.st_size + SLOT_BYTES - 1) / SLOT_BYTES));
    try {
        for (std::uint32_t slot = 0; slot < slots; ++slot) {
            if (!lock_record(jfd, slot, true))
                continue;   // its holder is alive
            settle_slot(t, jfd, slot);
            unlock_record(jfd, slot);
        }
    } catch (...) {
        ::close(jfd);
        throw;
    }
    remove_unused(journal_path(t), jfd, false);
    ::close(jfd);
}

void journal_close(DbfTable& t)
{
    if (t.journal_fd >= 0) {
        remove_unused(journal_path(t), t.journal_fd, false);
        ::close(t.journal_fd);
    }
    t.journal_fd = -1;
    t.journal_slot = -1;
}

bool remove_orphan_journal(const std::filesystem::path& journal)
{
    const int jfd = ::open(journal.c_str(), O_RDWR | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (jfd < 0)
        return false;
    const bool removed = remove_unused(journal, jfd, true);
    ::close(jfd);
    return removed;
}

} // namespace rt
