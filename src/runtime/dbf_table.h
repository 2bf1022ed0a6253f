#pragma once
// An open dBASE table file: one descriptor, its share-mode lock, the header, and the record
// I/O with its buffers.
//
// Write order keeps the file consistent at every moment: appended records and the end mark
// are written before the header's record count, and the count never claims more records than
// the file holds; a record is rewritten with one write. On open the header count is trusted
// unless the file is shorter, then what the file holds counts.
//
// Exclusive opens buffer appended records (flushed by dbf_flush, on a full buffer, and before
// any read of another record) and read the records through a read-only shared mapping of the
// file (in blocks through a cache where the file cannot be mapped): nobody else writes the
// file while it is held exclusive, and this handle's own writes go to the same pages the
// mapping shows. Shared opens write through and read from the file, so other processes see
// each other's changes: a record read alone, the records of a scan (each following the one
// before) in blocks that show the file as it stood when the block was read. The block goes
// with every write and append of this handle and with dbf_drop_block, which the work area
// calls at every lock and every move that is not a step of a scan. A shared commit
// reads the header's record count again under the append byte and never writes a smaller one.
//
// Rewrites (pack, create over a table) write a new file and rename it over the old one
// while holding the old one exclusive; an open checks after taking its lock that the path
// still names the file it locked, and otherwise opens again. A zap empties the file where it
// lies: the record count first, then the file is cut.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "runtime/dbf_file.h"

namespace rt {

struct DbfTable {
    std::filesystem::path path;
    int fd = -1;
    DbfHeader header;            // header.count: records including buffered appends
    bool exclusive = false;
    bool readonly = false;
    bool fd_writable = false;    // the descriptor is open for writing (write locks need it)
    bool changed = false;        // something was written since the last header update

    std::uint32_t disk_count = 0;        // records the header on disk announces
    std::string pending;                 // buffered appends (exclusive), records disk_count+1...
    std::string cache;                   // read cache (exclusive), a scan's block (shared): whole records
    std::uint32_t cache_first = 0;       // record number of cache's first record
    std::uint32_t last_read = 0;         // shared: the record read last, 0 after a drop
    const char* map = nullptr;           // read-only mapping of the file (exclusive), from offset 0
    std::size_t map_bytes = 0;
    std::uint32_t map_records = 0;       // records 1..map_records lie inside the mapping
    bool map_entered = false;            // every page of the mapping has been entered once
    bool map_refused = false;            // the system would not map the file: read through the cache

    int journal_fd = -1;                 // the table's journal, once a rewrite needed it
    long journal_slot = -1;              // this handle's slot in it (see dbf_journal.h)
};

// Opens and locks the table; false with last_error() naming the file when it is missing,
// in use, corrupt or foreign. A layout we do not write opens read-only.
bool dbf_open(DbfTable& t, const std::filesystem::path& p, bool exclusive, bool readonly);
bool dbf_close(DbfTable& t);   // flushes and closes; false (last_error) when a write failed; never throws
bool dbf_is_open(const DbfTable& t);

// Whether the table file holds fewer records than its header announces: less than the
// header length plus the record count times the record length (the end mark may be
// missing). An open reads a file cut short as the records it holds, without a word; a
// program that takes a table over from elsewhere (a copy, a drive, another computer) asks
// this first and refuses a cut one. True with last_error() naming the file, the records
// announced and the records whole. A file that cannot be read or is no dBASE table is not
// this check's business (false; its open says why). The count is read before the size, so
// a table that a program appends to in this runtime's order (records, then the count) is
// never taken for a cut one.
bool dbf_cut_short(const std::filesystem::path& p);

// Creates a table from a structure: written under a temporary name and renamed into place.
// False with last_error() when the structure is invalid or the file is held open. carry_raw
// and version as for make_dbf_header (copies of foreign tables).
bool dbf_create(const std::filesystem::path& p, const Structure& s, bool carry_raw = false,
                unsigned char version = DBF_VERSION);

// Makes a new table of the process's own temporary folder with the header h (made by
// make_dbf_header or dbf_header_like) and `count` records (their bytes side by side in
// `records`) in one write, and leaves it open and locked in t as
// dbf_open would (exclusive or shared): Made. NotNew, with nothing done, when p is not in
// that folder or a file stands there already (the caller then creates and opens as
// usual); Failed with last_error() when the file cannot be made or written.
enum class CreateOpen { Made, NotNew, Failed };
CreateOpen dbf_create_open(DbfTable& t, const std::filesystem::path& p, DbfHeader h, std::string_view records,
                           std::uint32_t count, bool exclusive);

std::uint32_t dbf_count(DbfTable& t);           // shared: re-read from the file
void dbf_read(DbfTable& t, std::uint32_t recno, std::string& rec);        // throws rt::Error
// Shared use: the next read of any record goes to the file (nothing for an exclusive table).
void dbf_drop_block(DbfTable& t);
// Records first .. first+n-1 side by side in one read, whatever the open mode (appends still
// buffered come from the buffer); throws rt::Error when the file holds fewer.
void dbf_read_block(DbfTable& t, std::uint32_t first, std::uint32_t n, std::string& out);
// Records 1..count side by side in memory, as the file holds them now, for a table in
// exclusive use whose records are all written; nullptr otherwise (read them in blocks then).
// Valid until the next append, flush, rewrite or close of the table.
const char* dbf_records_in_memory(DbfTable& t, std::uint32_t count);
void dbf_write(DbfTable& t, std::uint32_t recno, const std::string& rec); // throws rt::Error
// The new record number. In shared use the new record's lock is taken for the caller, who
// keeps it while the record is filled and indexed and then releases it.
std::uint32_t dbf_append(DbfTable& t, const std::string& rec);
void dbf_flush(DbfTable& t);                     // buffered appends and the header count

// Rewrites the table with the records keep() accepts (all when empty keep, none for zap):
// a new file under a temporary name, locked like this one, renamed into place; a zap empties
// the file in place instead. Exclusive only.
void dbf_rewrite(DbfTable& t, const std::function<bool(const std::string&)>& keep);

} // namespace rt
