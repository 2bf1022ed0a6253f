#pragma once
// The transfer program's own help texts: the purpose of the program (the main window's
// help button, after a start notice) and the working instructions of the folder
// configuration (with the folder status of the moment at their head).
#include <string>

namespace transfer {

// The start notice in the runtime's plain box, then the purpose text.
void help_programa();
// Refreshes the folder set and shows the working instructions of the configuration.
void TXT_uputstvo_za_rad();

// The texts alone, lines ended by CR LF (the notice's lines by CR).
std::string start_notice();
std::string purpose_text();
std::string configuration_text();   // from the folder set as it stands

} // namespace transfer
