#pragma once
// Share-mode and record locks on table and index files. Every lock is an open-file-description
// lock (held per open file, so two work areas of one process exclude each other exactly like
// two processes do, and closing one handle never drops another handle's locks). The locks sit
// on bytes far past any real data, so they never grow a file:
//   the share byte:  a shared open holds a read lock on it, an exclusive open a write lock;
//   the append byte: held while a shared append reserves its record slot and while a commit
//                    reads and writes the header's record count; in an index file, held for
//                    writing by an update and for reading while a reader reads its pages;
//   record bytes:    a write lock per locked record.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include <sys/types.h>

namespace rt {

// True while any process or work area holds the table or index file open (through the share
// byte). File erase, rename, copy and table create refuse to touch a held file. Only a regular
// file at the name itself is asked: a link there is not followed, and a FIFO, a device, a
// socket or a folder is never opened (and never held), so the question never waits.
bool file_is_held(const std::filesystem::path& p);

// True while another open file holds the table or index file at p exclusive (the share byte
// for writing: an exclusive open, or the hold of a swap or removal, see hold_file); a shared
// open does not count. Asked as file_is_held asks.
bool file_held_exclusive(const std::filesystem::path& p);

// Opens p and takes its share byte for writing, for the moment a file is renamed away or
// removed: nobody else can hold it meanwhile, and an open that reached the old file before
// can take its lock only afterwards, when the path no longer names it (dbf_open checks that
// and opens again). The descriptor to close once the name is changed; -1 when p cannot be
// opened for writing, with busy telling whether another holder has it open (a file that
// cannot be opened and is not held is left to the caller's own rename or unlink).
int hold_file(const std::filesystem::path& p, bool& busy);

// True when path names the very file open on fd (same device and inode).
bool names_file(const std::filesystem::path& p, int fd);

// Lock primitives on an open descriptor; each is tried once and never waits.
bool lock_share(int fd, bool exclusive);          // take the share byte (read or write lock)
void unlock_share(int fd);
// True when another open file holds the share byte of fd's file (read or write); fd's own
// lock does not count.
bool share_held_by_another(int fd);
bool lock_append(int fd);                         // the append byte, write lock
bool lock_append_shared(int fd);                  // the append byte, read lock (unlock_append frees it)
void unlock_append(int fd);
bool lock_record(int fd, std::uint32_t recno, bool write_lock = true);
void unlock_record(int fd, std::uint32_t recno);
// The write locks of `count` records from `first` at once (all of them or none).
bool lock_records(int fd, std::uint32_t first, std::uint32_t count);
// Whether the last lock above that failed was refused by the file system itself (no locks
// there, ENOLCK and the like) rather than held by another open file: waiting does not help.
// Asked right after the failed call (it reads errno).
bool lock_refused_by_system();
// The start of the refusal an open gives for such a lock (rt::last_error(), kind Failed).
inline constexpr const char* kLocksRefused = "SISTEM DATOTEKA ODBIJA ZAKLJUČAVANJE";
// That refusal with the system's reason for `error` (an errno): "SISTEM DATOTEKA ODBIJA
// ZAKLJUČAVANJE (No locks available)".
std::string locks_refused(int error);

// One byte of a file used for its locks only (the data folder's lock file): taken for writing
// when `exclusive`, else for reading; tried once, or with `wait` until the holder lets go. A
// byte this open holds already is taken again at once.
enum class ByteLock {
    Taken,
    Busy,      // another open file holds a lock in the way
    NoLocks,   // the file system refuses such locks (errno kept)
};
ByteLock lock_byte(int fd, off_t byte, bool exclusive, bool wait = false);
// A lock held by others only for a few writes (an append or update byte), waited for without a
// box (wait_quietly): `take` tries it once (one of the lock primitives above). Taken; Busy when
// the wait's budget ran out while another open file held it; NoLocks at once when the file
// system refuses the lock itself (errno kept), which no wait helps.
ByteLock take_quietly(const std::function<bool()>& take);
void unlock_byte(int fd, off_t byte);
// Whether an open file other than fd's holds a lock on `byte` (read or write); -1 when the file
// system cannot be asked, else 0 or 1.
int byte_held_by_another(int fd, off_t byte);

// Gives up every lock of the descriptor's open file. Closing the descriptor does that too,
// unless a memory map of the file still refers to it: the locks then stay until the map goes.
void unlock_all(int fd);

} // namespace rt
