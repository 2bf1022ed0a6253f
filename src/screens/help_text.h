#pragma once
// The help windows of the screens (register windows, ticket browsers): a list of lines
// shown read-only in the text window.
#include <string>
#include <vector>

namespace screens {

// Writes the lines, each ended by CR LF, into a new temporary text file (CTXT), shows it
// read-only in the text window (C_EDIT) with the title and heading in Consolas 10, and
// drops the keystrokes waiting when the window closes. A file that cannot be written:
// error box, nothing shown.
void SHOW_HELP(const std::vector<std::string>& lines, const std::string& title, const std::string& heading);

// The lines joined as the help file holds them (each ended by CR LF).
std::string help_file_text(const std::vector<std::string>& lines);

} // namespace screens
