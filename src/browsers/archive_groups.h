#pragma once
// The group table of the archive browser: one row per list of the archive (shift date,
// shift number and machine), a copy of the list's first ticket, in that order.
#include <string>

#include "app/ticket_tables.h"

namespace browsers::arhiva {

namespace tf = app::tf;

// The key of the archive's date order.
inline constexpr const char* kDateKey = app::tf::KEY_DATE_SHIFT_MACHINE;

// With the archive open (shared) and current: ordered on kDateKey by an index file of this
// program's own (its temporary folder; no index of the data folder is written, and the file
// is gone again on return, the area without an order), then `file` written with the
// archive's structure and one row per key value in key order, each a copy of the key's
// ticket with the lowest record number. false (last_error) when the index or the table could
// not be written.
bool write_group_table(const std::string& file);

// Under the wait notice: KUPON2.DBF opened shared (a moment's hold by another program
// waited for; refused: the notice "ARHIVA KUPONA"), the group table written under a new
// temporary name (kupon2_total) and the archive closed again, then the group table opened
// exclusive as TOTALI (a file of this program's own), current on its first row (refused:
// "LISTA ARHIVE KUPONA"). false after the notice or an error box.
bool OPEN_GROUP_TABLE(std::string& kupon2_total);

} // namespace browsers::arhiva
