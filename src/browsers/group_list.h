#pragma once
// The printed list of every list of the archive (the archive browser's group table).
#include <string>

namespace browsers::arhiva {

// nn 1 (the default): every row of the current work area, in its order, as a text list
// with a left margin of two (title with this computer's caption and network name, the
// heading, a blank line between rows of different shift numbers), shown landscape in
// Consolas 8; the area is left on its first row. Any other nn does nothing. The list
// file's name, "" when none was written (after an error box when writing failed). The
// caller's work area is current again.
std::string STAMPA_LISTE_GRUPA_KUPONA(int nn = 1);

// The heading line and the line of the current row (without the margin).
std::string group_heading();
std::string group_line();

} // namespace browsers::arhiva
