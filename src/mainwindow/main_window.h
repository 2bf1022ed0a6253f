#pragma once
// The main program's main window and the start-up sequence around it.

namespace mainwindow {

// Builds the window's state, the ticket tables and the working context, loads the
// configured shift-machine list, runs the window and, when it closes, stores the
// working list back into the archive. true when the window asked for a restart
// (xIZLAZ): the caller runs the start-up again; false when the program is to end.
// A new-database request (marker "dbfcontrol") or a damaged working context ends the
// program (QUIT_QUIT); a shift date or work order that fails the configuration check
// is shown and the window opens, so that the shift panel can correct it.
bool GLAVNI_MENI();

// The start of the window's state: style set, KUPON1.INI, role, server_database,
// button_grupa_onoff and admin.
void MAIN_WINDOW_STATE();

} // namespace mainwindow
