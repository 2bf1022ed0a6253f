#pragma once
// The guide to the subscription sale of school textbooks through a bookshop, in monthly
// instalments: a fixed text shown read-only in the text window. Nothing in the programs
// calls it.
#include <string>

namespace transfer {

// Writes the guide (code page 1250 on disk, lines ended by CR LF) into a new temporary
// text file (CTXT), shows it read-only with neither title nor heading in 10-point
// Consolas and drops the keys typed ahead when the window closes; the file stays in
// place. The argument is not read. A file that cannot be written: error box, nothing
// shown.
void HELP_TEXT(const std::string&);

// The guide alone (UTF-8): two empty lines, the text with every line that is not empty
// indented by three blanks, seven empty lines; every line ended by CR LF.
std::string guide_text();

} // namespace transfer
