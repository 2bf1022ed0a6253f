#pragma once
// Administrator mode (marker file "adm" in the program folder), the menu gate and the
// two notices of the ADMINISTRATOR menu.
#include <string>

namespace mainwindow {

// The marker file's path text: program folder + "\adm".
std::string ADM_FILE();

// The switch on Alt+F12: the level-5 password prompt; an accepted password writes the
// marker, a refused or cancelled one erases it. `admin` then follows the marker and
// the notice tells the mode actually in force (also when the marker could not be
// written or erased).
void ADMINISTRATOR();

// The enable condition of the gated menu items: 1 ticket-entry mode off; 2 ticket-entry
// mode off and administrator mode on; 3 administrator mode on; any other n always.
bool ADMINISTRATOR___OFF(int nn);

// Explains which menu items are switched off and why.
void OPERACIJE();

// "POSEBNA OPERACIJA": the operation is delivered on request. Keeps the current work area.
void NILE();

// "ZAKLJUČANO".
void A1();

} // namespace mainwindow
