#pragma once
// The crew rebuild of every machine (Alt+F12) from the workers register, with its
// report preuzimanje.txt.
#include <optional>
#include <string>
#include <vector>

namespace registers::machines {

// After the question, the workers register is read once (shared, record order); when
// it cannot be opened the notice is shown and no machine is touched (false). Otherwise
// each machine row of the current work area, locked once in turn (a refused row is
// skipped and left out of the report), gets the crew of its groups A to D (the group's
// first operator "R" in the odd slot, its first other worker in the even slot, blanks
// where nobody names the machine; nobody names a blank designation), and the report is written into preuzimanje.txt and
// shown; true. nullopt when declined (nothing changed, no file). The area is left on
// its first row.
std::optional<bool> RADNICI_U_SVE_MASINE();

// The report's lines as the rebuild writes them (without line ends): the heading of
// seven lines is made from `computer`, `date` and `time`, then one block per machine of
// the current area whose crew slots are read as they stand. Used by the rebuild on
// the rows it wrote.
std::vector<std::string> crew_report_heading(const std::string& computer, const std::string& date,
                                             const std::string& time);

} // namespace registers::machines
