#pragma once
// The help text of the work-order register (UPUTSTVO, F1).
#include <string>
#include <vector>

namespace registers::orders {

// The 86 lines of the help text, in order.
const std::vector<std::string>& help_lines();

// Shows the help text in the text window "LISTA RADNIH PROIZVODNIH NALOGA I NJENA
// FUNKCIJA" and drops the keystrokes waiting afterwards.
void VIDI_HELP();

} // namespace registers::orders
