#pragma once
// F3 and PRINT of the downtime-reason window: the list of the downtime reasons.
#include <string>

namespace registers::downtime {

// nn 1 (also when absent): the plain-text list of the rows of the current work area into
// a temporary text file (returns its name; the area is left on its first row); any other
// value: FR_LISTA_ZASTOJA. The caller's work area is current again on every path.
std::string ZASTOJI_PRINT_LIST(int nn = 1);

// Every reason of ZASTOJI.DBF (opened a second time, shared, as REG, without its index:
// record order) in the report engine's preview with oZASTOJI.FR3. false when the engine
// file or the template is missing, or after the notice "LISTA ZASTOJAA" when the table
// cannot be opened.
bool FR_LISTA_ZASTOJA();

} // namespace registers::downtime
