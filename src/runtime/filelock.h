#pragma once
// Share-mode and record locks on table and index files. Every lock is an open-file-description
// lock (held per open file, so two work areas of one process exclude each other exactly like
// two processes do, and closing one handle never drops another handle's locks). The locks sit
// on bytes far past any real data, so they never grow a file:
//   the share byte:  a shared open holds a read lock on it, an exclusive open a write lock;
//   the append byte: held for the moment a shared append reserves its record slot;
//   record bytes:    a write lock per locked record.
#include <cstdint>
#include <filesystem>

namespace rt {

// True while any process or work area holds the table or index file open (through the share
// byte). File erase, rename, copy and table create refuse to touch a held file.
bool file_is_held(const std::filesystem::path& p);

// Lock primitives on an open descriptor; each is tried once and never waits.
bool lock_share(int fd, bool exclusive);          // take the share byte (read or write lock)
void unlock_share(int fd);
bool lock_append(int fd);                         // the append byte, write lock
void unlock_append(int fd);
bool lock_record(int fd, std::uint32_t recno, bool write_lock = true);
void unlock_record(int fd, std::uint32_t recno);

} // namespace rt
