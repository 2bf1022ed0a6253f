#pragma once
// The start of the main program: local or server mode, the Advantage client files,
// the table engines, the start notice and the main entry with its restart loop.
#include <string>
#include <vector>

#include "app/process.h"

namespace app {

// Mode from the marker file ADS, the client-file check (skipped with ADSNO), the date
// format. Missing client files: the runtime's message box and the end of the program.
// The boxes that offer the on-screen keyboard start it with TASTATURA.
// First of all, an OSNOVKA.INI that is there but cannot be read (not a regular file) ends
// the program after an error box.
void APPSYS();

// The table engines of the mode and the default one; a failed load: the runtime's
// message box "Database Engine <name> not loaded" under "STOP" and the end.
void DBESYS();

// The wait notice "START PROGRAMA..." (closed by the main window once it stands).
void INIT3();

// The main entry. Each pass: user, server location, (server mode) access check, the
// data folder, the mode switch-over, (server mode) the server connection, the main
// window; the pass's connection is closed and every table closed before the next pass
// or the end. Passes repeat while the main window closes for a restart. A program
// folder whose path code page 1250 cannot hold (the data folder's address is made from
// it and stored in that code page) ends the program first, after an error box. The start
// arguments are handed nowhere (the main window takes none). Returns the result of
// the last main-window call (NotBuilt while the main window is not part of the program).
HookResult MAIN(const std::vector<std::string>& args = {});

// A diagnostic of the server location and data folder; nothing calls it.
void TEST1(double nn);

// The seven Advantage client files, in the order they are checked.
const std::vector<std::string>& ads_client_files();

} // namespace app
