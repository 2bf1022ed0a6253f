#pragma once
// The database chooser: the dialog "DATABASE NA SERVERU" with one radio button per
// server data root (KORENDIR, KORENDIR1 .. KORENDIR5); the chosen index 0..5 is stored
// under [APPSYS] database of the base library's INI file, then the user is asked to
// restart the programs that use the database, and the program ends.
#include <string>

namespace dbchooser {

// The start-up hook: nothing to prepare (no table engine, no table).
void APPSYS();
// Runs DATABASE_CHANGE; the program ends there.
[[noreturn]] void MAIN();
// The dialog, the stored index and the restart box; ends the program through QUIT_QUIT.
// A failed write of the index has been reported by the base library: then no restart
// is asked for and the program ends with the exit code 1. The index shown at the start, left
// as it was, is kept as a setting the program keeps by itself (osnovka::keep_setting): where
// the settings are root's own it is not stored, and no box says so.
[[noreturn]] void DATABASE_CHANGE();

// The radio value 1..6 shown for a stored index (0..5 exactly; anything else gives 1).
int radio_of_stored(double stored);

// The two help pages, one after the other.
void HELP1();
// Their texts (every line ended by CR LF).
std::string help_page1();
std::string help_page2();

} // namespace dbchooser
