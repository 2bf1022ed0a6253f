#pragma once
// The table steps shared by the list operations: opens with the table-not-available
// notice, the archive's rebuilt indexes, closing and the failed-write message.
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/process.h"
#include "app/ticket_tables.h"

namespace shifts {

// The look-up key of a list in KUPON2S: shift number (one digit), shift start date
// "yyyymmdd" and the machine designation padded to its ten characters.
inline constexpr const char* LIST_KEY_EXPR = app::tf::KEY_SHIFT_DATE_MACHINE;
std::string list_key(const app::WorkingContext& ctx);

// Work on the folder's tables under its work lock, no box waiting meanwhile: `work` runs under
// the lock, and its tables are opened once each (use_table). While one is held by another
// program for a moment, the lock is let go, the table is waited for (app::RETRY_WHILE_BUSY,
// the box naming it) and `work` runs again from the top, deciding anew what it decided under
// the lock. When that wait ends without the table (its time spent, or given up), the table's
// notice is shown and false given; otherwise what `work` gave. Inside such work (nested), `work`
// runs once under the lock, and a held table ends the outer work's try.
bool under_work_lock(const std::function<bool()>& work);

// Opens `file` in a new work area under its own name as alias, shared or exclusive. Inside
// under_work_lock, one try: a table held by another program ends the try with nothing shown
// (under_work_lock waits for it); any other refusal shows what USE_OR_NOTICE shows. Outside it,
// app::USE_OR_NOTICE. `description` as there.
bool use_table(const std::string& file, bool shared, const std::string& description);

// Whether under_work_lock's work is being tried now (its tables are tried once each); then a
// table found held by another program is noted with held_for_a_moment, which ends the try, and
// try_met_held_table tells whether one was (nothing more is said of it: it is waited for).
bool in_work_lock_try();
void held_for_a_moment(const std::string& file, const std::string& description);
bool try_met_held_table();
// With a held table noted: `box` shown after its notice when the wait for it ends without it.
void told_if_not_had(std::function<void()> box);

// KUPON2.DBF exclusive under the alias KUPON2 (use_table).
bool open_archive(const std::string& description);

// Builds the index file `ntx` on `key` over the current area's whole table as its only
// order; false after an error box. `rebuilt_at_each_use`: an index only the list steps read,
// built anew at each of them, whose writes are not forced to the disk; while another program
// reads the file there, it is built in a file of this program's own instead
// (build_list_step_indexes).
bool build_archive_index(const std::string& key, const std::string& ntx, bool rebuilt_at_each_use = false);

// Where build_list_step_indexes built its indexes.
enum class IndexFiles {
    Beside,   // the files named, beside the table
    Own,      // files of this program's own in its temporary folder: one named was held
};
// Builds the index files `indexes` ((key, file) each, the first controlling) over the current
// area's whole table in one pass. While another program reads one of those files (a report,
// a view, another xBase program on the folder), they are built in files of this program's
// own instead, which nobody else holds, and the files named are left as they are: a list
// step never waits for a reader nor is refused by one. nullopt after an error box.
std::optional<IndexFiles> build_list_step_indexes(std::vector<std::pair<std::string, std::string>> indexes,
                                                  bool rebuilt_at_each_use);

// KUPON2S.NTX beside the current area's table (the archive).
std::filesystem::path list_index_file();
// With the archive current and held exclusive, KUPON2S holding all of it and every write of
// both done: KUPON2S stamped as current for the archive, so that a report can use it
// until the archive is written again (rt::stamp_index_for).
void stamp_list_index();
// With the archive current and held exclusive: KUPON2S, when it carries the archive's stamp,
// opened behind the area's orders so that the area's writes keep it current; true when it
// was (the caller stamps it again once its writes are done).
bool keep_list_index_current();

// The key of KUPON2U when it finds the tickets of a list by their list UUID.
inline constexpr const char* LIST_UUID_KEY_EXPR = app::tf::KEY_LIST_UUID;

// With a ticket table current and held exclusive: every ticket without a list id
// (UUIDSMENE_ blank, as in an archive of a version before the field, brought to the ticket
// record) gets the id of its list, the tickets of one shift SMENA_, shift date SMEND_ and
// machine MAS_ID_: the one another ticket of that list carries, else a new one. Writes
// committed; the area's open orders kept current; the record pointer is left anywhere.
// false after the failed-write box.
bool give_lists_their_ids();

// With the archive current and held exclusive: the UUIDSMENE_ of the list of the
// context's shift and machine, "" when there is none; nullopt after an error box when the
// indexes could not be built or a list without an id could not be given one (KUPON2S is
// built anew and stamped for the archive, and every list of the archive has its id, see
// give_lists_their_ids). KUPON2U on the list UUID is built in the same pass over the archive,
// the archive's second order, and tells by one seek whether any list lacks its id: the
// archive is read for them only when one does. While another program reads KUPON2S or KUPON2U,
// the look-up builds them in files of its own (build_list_step_indexes) and KUPON2S is
// neither written nor stamped.
std::optional<std::string> find_list(const app::WorkingContext& ctx);

// Closes the work areas given (0 skipped), each one also when closing another fails
// (its buffered writes could not be done); the reasons of the failed closes, "" when
// every area closed cleanly.
[[nodiscard]] std::string close_areas(std::initializer_list<int> areas);
// The same for every work area, the caller's too.
[[nodiscard]] std::string close_all_areas();
// true when `reason` is empty; otherwise the failed-write box under `title`, false.
bool closed_cleanly(const std::string& reason, const std::string& title);

// The error box of a write that failed, with the runtime's reason.
void write_failed(const std::string& title, const std::string& reason);
// The same after the areas given are closed: one box with the reason and any other
// reason for which a close failed.
void write_failed_closing(const std::string& title, const std::string& reason, std::initializer_list<int> areas);

} // namespace shifts
