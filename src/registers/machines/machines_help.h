#pragma once
// The help text of the machines register (UPUTSTVO, F1).
#include <string>
#include <vector>

namespace registers::machines {

// The lines of the help text, in order (the file opens with an empty line and ends
// with two).
const std::vector<std::string>& help_lines();

// Shows the help text in the text window "LISTA RADNIH PROIZVODNIH MAŠINA I NJENA
// FUNKCIJA" (Consolas 10) and drops the keystrokes waiting afterwards.
void VIDI_HELP();

} // namespace registers::machines
