#pragma once
// The marker files of the program folder that grant rights or replace data: "adm" turns on
// administrator mode, "dbfcontrol" asks for a new database at this start. Either counts only
// when no other user can have put or changed it (see osnovka/trusted_files.h).

namespace app {

// Whether administrator mode is on: the marker exists and counts. A marker that does not
// count leaves the mode off and says why in a box.
bool ADMIN_MARKER_ON();

// Whether a new database is asked for: "dbfcontrol" exists and counts. A marker that does
// not count is refused in a box that says why; the start goes on with the database as it is.
bool NEW_DATABASE_REQUESTED();

} // namespace app
