#pragma once
// F1 of the articles register: the help text about the list of articles.
#include <string>
#include <vector>

namespace registers::articles {

// The 75 lines of the help text (the first and the last three empty).
const std::vector<std::string>& HELP_LINES();

// Shows the help text in the text window "LISTA ARTIKALA".
void VIDI_HELP();

} // namespace registers::articles
