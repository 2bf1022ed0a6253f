#pragma once
// Positional reads and writes on an open descriptor, carried on when a signal interrupts
// them, for the table and index files.
#include <cstddef>
#include <sys/types.h>

namespace rt {

// Writes all size bytes at offset at; false (errno tells why) when a write fails.
bool pwrite_all(int fd, const void* data, std::size_t size, off_t at);

// Reads size bytes at offset at, fewer where the file ends first; the bytes read. failed
// is set when a read failed (errno tells why) rather than reached the end of the file.
std::size_t pread_all(int fd, void* data, std::size_t size, off_t at, bool& failed);

} // namespace rt
