#pragma once
// Printed output redirected into a text file, as the original's printer redirection: every
// printed line goes to the file as CR LF, a left margin of blanks and the text, in code
// page 1250. One redirection is open at a time.
#include <string>
#include <string_view>

namespace rt {

bool PRINTER_OPEN(const std::string& file, int margin = 0);  // creates or replaces the file
bool PRINTER_LINE(std::string_view text);                  // false when no file is open or the write fails
bool PRINTER_CLOSE();                                        // false when the file could not be completed
bool PRINTER_IS_OPEN();

} // namespace rt
