#pragma once
// The help text of the workers register (UPUTSTVO, F1).
#include <string>
#include <vector>

namespace registers::workers {

// The lines of the help text, in order.
const std::vector<std::string>& help_lines();

// Shows the help text in the text window "LISTA PROIZVODNIH RADNIKA I NJENA FUNKCIJA"
// (a temporary text file, left on disk) and drops the keystrokes waiting afterwards.
void VIDI_HELP();

} // namespace registers::workers
