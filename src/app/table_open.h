#pragma once
// Opening a table in a new work area the way the operations of the system do.
#include <functional>
#include <string>
#include <vector>

#include "runtime/value.h"
#include "runtime/workarea.h"

namespace app {

// An open refused because another program holds the table (it checks, opens exclusive or
// rebuilds it for a moment) is tried again, with short pauses, for as long as such a hold is
// waited for (rt::wait_while_busy: twenty seconds, the moments of several programs starting
// together on a busy computer) before it counts as refused; after half a second the wait box
// names the table (its file name and `description`) and the operator may give up, which
// counts as refused at once. While another program holds the folder's work lock (a structure
// update, a shift change, a swap of tables; see FolderWorkLock), the table is waited for as
// long as that work takes, with the lock's box, and opened again with a new budget; so is a
// table with a second name, which such a program is putting in place. Not while this program
// holds other tables open (that program may be waiting for them): then its work counts as a
// hold of a moment, within the one budget. Any other refusal counts at once (a second name
// while no other program holds the work lock is foreign). Otherwise as rt::USE.
bool USE_WAITING(const std::string& file, const rt::UseOptions& opt, const std::string& description = "");

// Calls `attempt` again, with short pauses, while it fails for another program's hold of what
// it needs (rt::last_error_kind() Busy), as USE_WAITING waits for such a hold, with the box
// naming `what` (without it: the refusal's text); any other failure counts at once. `attempt`
// leaves nothing held when it fails. What the last call gave.
bool RETRY_WHILE_BUSY(const std::function<bool()>& attempt);
bool RETRY_WHILE_BUSY(const std::string& what, const std::function<bool()>& attempt);

// What a wait box names for a table: its file name ("ZASTOJI.DBF"), with its description
// where there is one.
std::string awaited_table(const std::string& file, const std::string& description = "");

// Opens `file` in a new work area under `alias`, shared or exclusive (USE_WAITING). A refused open
// shows the table-not-available notice with `description` (the table's file name when empty) and
// gives false; a link or another file put at the table's name, an error box naming it.
bool USE_OR_NOTICE(const std::string& file, const std::string& alias, bool shared,
                   const std::string& description = "");

// The error box for an open refused for what stands at the table's name (a link, a second name
// no program of the system gave it, a folder, pipe or device, another user's file:
// rt::ErrorKind::Foreign; osnovka::FOREIGN_FILE_BOX): it names the file, its kind and owner and
// the command that takes it away (or the year forming a swap plan says is unfinished). `lines`:
// what comes first (the table's description).
void FOREIGN_FILE_BOX(const std::string& file, const std::string& lines);

// The register opens: the index `ntx` on `key` is rebuilt when the table can be had
// exclusive (silently skipped while another user holds it), then the table is opened
// shared in a new work area under `alias` with that index as its only order. false
// after the notice `description` when the table cannot be opened, or after an error box
// naming the index when it is missing or damaged and could not be built (another program
// has the table open); no area is left open then.
bool USE_WITH_FRESH_INDEX(const std::string& file, const std::string& alias, const std::string& key,
                          const std::string& ntx, const std::string& description);

// Appends a blank record to the current area; a refused append is an unexpected
// error (rt::Error with the runtime's reason), since callers hold the table exclusive.
void APPEND_BLANK();
// Appends a record holding `values` (by field position) in one write, so no reader and no
// kill ever leaves it blank; refused as APPEND_BLANK is.
void APPEND_RECORD(const std::vector<rt::Value>& values);

} // namespace app
