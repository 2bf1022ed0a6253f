#pragma once
// The new-database branch shared by the start-up and the main window.

namespace app {

// Notice, SMENA.DBF erased, a demo year generated, all tables closed, the marker
// "dbfcontrol" erased, the restart notice (a marker that cannot be erased: an error box
// naming it instead); then the program ends (QUIT_QUIT unwinds).
// When the generator is not available or fails, the marker stays, the user is told
// that the database was not made, and the program ends all the same.
[[noreturn]] void GENERISANJE_NOVE_BAZE();

} // namespace app
