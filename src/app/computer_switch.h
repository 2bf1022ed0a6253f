#pragma once
// The office computer's switch to the firm folder of another production computer.

namespace app {

// Alt+F11 of the main window. In administrator mode asks for the computer number 1 to
// 10 and points DB_ADRESA_ of the user's SERVER.DBF at that computer's firm folder
// "FIRMA-nn" (the folder before the business year), when that folder exists. Only an
// address shaped "...\FIRMA-nn\year" is changed. admin is refreshed from the marker
// file "adm"; xIZLAZ becomes true when the address was rewritten (the window restarts).
// false when it stops before the address is read, true otherwise. SERVER.DBF held by
// another program is told as such; a SERVER.DBF that cannot be opened for any other
// reason is reported damaged, to be deleted.
bool PROMENI_KUPON_RACUNAR(bool& admin, bool& xIZLAZ);

} // namespace app
