#pragma once
// Record rewrites that stay whole when the writer is killed.
//
// The system copies a write into the file a page at a time and gives up between two pages
// when the writing process is being killed, so a record that crosses a page boundary of the
// file can be left half new, half old. Such a rewrite first goes to the table's journal, a
// side file beside the table (".NAME.DBF.jnl"): one slot per writing handle, held by a lock
// while the table is open, each holding {table file, record offset, old bytes, new bytes,
// checksum}. An open that finds a slot whose holder is gone, with the record torn exactly
// at a page boundary between those old and new bytes, completes the write; an entry whose
// record has since been written whole is dropped.
#include <filesystem>
#include <string>
#include <sys/types.h>

#include "runtime/dbf_table.h"

namespace rt {

// Writes rec (whole) over the record at offset at; through the journal when it crosses a
// page boundary. Throws rt::Error naming the table when a write fails.
void journal_write(DbfTable& t, off_t at, const std::string& rec);

// Completes the rewrites torn by writers that are gone (an open with a writable descriptor).
// Throws rt::Error naming the table when a write fails.
void journal_recover(DbfTable& t);

// Gives up the handle's slot (on close). A journal the handle wrote through is removed when no
// other handle holds a slot in it and no entry waits in it: a finished write leaves no journal.
void journal_close(DbfTable& t);

// Removes a journal (".NAME.jnl") whose table is no longer there, unless a handle still holds a
// slot in it. Only a plain file of one name is removed; nothing is followed. true when removed.
bool remove_orphan_journal(const std::filesystem::path& journal);

} // namespace rt
