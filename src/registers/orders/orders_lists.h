#pragma once
// F3 of the work-order register: the list of the work orders.
#include <string>

namespace registers::orders {

// nn 1 (also when absent): the plain-text list of the rows of the current work area into
// a temporary text file (returns its name; the area is left on its first row); any other
// value: FR_LISTA. The caller's work area is current again on every path.
std::string NALOZI_PRINT_LIST(int nn = 1);

// Every order of NALOZI.DBF (opened a second time, shared, as REG, in record order) in
// the report engine's preview with oNALOZI.FR3. false when the engine file or the
// template is missing ("Nema programa:", "Nema report fajla:"), or after the notice
// "LISTA NALOGA" when the table cannot be opened.
bool FR_LISTA();

} // namespace registers::orders
