#pragma once
// Creating a table from its structure list and bringing an existing table to it.
#include <string>

#include "runtime/structure.h"

namespace app {

// Creates a missing table; compares an existing one and rebuilds it when its
// structure differs, carrying the records over by field name. The rebuild writes the
// new table beside the old one and puts it in place only when every record arrived;
// the old file then remains as the ".XXX" copy. True when the table stands with the
// list's structure; false (and the original untouched) on any failure.
bool DBF_CREATE_UPDATE(const std::string& file, const rt::Structure& list,
                       const std::string& engine = "DBFNTX", bool show_messages = false);

// Result codes of DC_ISSTRU.
enum class StruCode {
    Equal = 0,        // the structures match
    MoreFields = 1,   // the table has more fields than the list
    NoTable = 2,      // the current area holds no table
    NotAList = 3,     // (kept for the code numbers; a list is always a list here)
    FewerFields = 4,  // the table has fewer fields than the list
    Different = 5,    // a name, type, length or decimals differ
};

struct StruCompare {
    bool equal = false;
    StruCode code = StruCode::Equal;
    bool type_changed = false;
    bool name_changed = false;
};

// Whether the table of the current work area has the list's structure: names compared
// on their first 10 characters without regard to case, types exactly (memo lengths are
// not compared), then lengths and decimals. With exact false, extra fields are allowed.
StruCompare DC_ISSTRU(const rt::Structure& list, bool exact = true);

// Rebuilds `file` with the list's structure (see DBF_CREATE_UPDATE); true on success. The
// table is compared again under the data folder's work lock (FolderWorkLock) first: one that
// has the structure by then (another program rebuilt it) is left as it is, with its copy.
bool STRUCTURE_UPDATE(const std::string& file, const rt::Structure& list, const std::string& engine);

// The frame of every table-definition function: DBF_CREATE_UPDATE on `file` with the
// engine "DBFNTX" from a free work area, the caller's area selected again, true. When
// the table cannot be made ready: one box and the end of the program (QUIT_QUIT
// unwinds; this never returns false). The box is the table-not-available notice when
// the table's open was refused, "TABELA <file> NIJE NAPRAVLJENA" with the reason when a
// missing table could not be created, else the table's own damaged-list error box.
bool TABLE_READY_OR_END(const std::string& file, const rt::Structure& list, bool lPoruke,
                        const std::string& damaged_text, const std::string& damaged_title);

} // namespace app
