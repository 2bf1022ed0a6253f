#pragma once
// The help texts of the two ticket browsers, each shown in the text window in
// Consolas 10; the keystrokes waiting are dropped when the window closes. Neither reads
// a table or changes the current work area.
#include <string>
#include <vector>

namespace browsers::smena {

// The 52 lines of the shift-machine browser's help (also the ticket card's UPUTSTVO).
const std::vector<std::string>& help_lines();
// Shown under "BROWSER KUPONA SMENA I MAŠINA".
void VIDI_HELP();

} // namespace browsers::smena

namespace browsers::arhiva {

// The 177 lines of the archive browser's help.
const std::vector<std::string>& help_lines();
// Shown under the archive browser's title as it stands (bbbtitle).
void VIDI_HELP(const std::string& bbbtitle);

} // namespace browsers::arhiva
