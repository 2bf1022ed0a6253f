#pragma once
// The marker files of the program folder that grant rights or replace data: "adm" turns on
// administrator mode, "dbfcontrol" asks for a new database at this start. Either counts only
// when no other user can have put or changed it (see osnovka/trusted_files.h).
#include <string>

namespace app {

// Whether administrator mode is on: the marker exists and counts. A marker that does not
// count leaves the mode off and says why in a box.
bool ADMIN_MARKER_ON();

// Whether a new database is asked for: "dbfcontrol" exists, counts, and this start can remove
// it once the database is made (the request acts once). A marker that does not count, or one
// this start cannot remove (another user's in a sticky folder, or a folder this user may not
// write), is refused in a box that names it, its owner and who removes it; the start goes on
// with the database as it is and nothing is generated.
bool NEW_DATABASE_REQUESTED();

// Removes "dbfcontrol" from the program folder, reached and removed as NEW_DATABASE_REQUESTED
// judges it. true when it is gone, was not there, or is not this start's to remove (it never
// counts for this start, see NEW_DATABASE_REQUESTED, and stays for its owner's); false with the
// reason in rt::last_error().
bool REMOVE_NEW_DATABASE_MARKER();

// What a write of "adm" stopped on its way left in the program folder: the temporaries
// ".adm.<pid>.<n>.tmp" of writers that no longer run, and that are this user's own, are
// removed in the folder reached as files are written there (never through another user's
// link), by that folder's descriptor. The number removed.
int REMOVE_STOPPED_MARKER_WRITES();

} // namespace app
