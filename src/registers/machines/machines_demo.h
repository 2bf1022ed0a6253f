#pragma once
// The four demo machines with their work orders and crews.
#include <string>

namespace registers::machines {

// Appends the demo machines to MASHINE.DBF (opened exclusive as MASINA), giving them
// the first four work orders of NALOZI.DBF and the crews of RADNICI.DBF; true. false
// after the table-not-available notice when the machines table cannot be opened.
// `table` names another file of the same structure to fill instead (a register made anew
// under a temporary name).
bool DEMO_LISTA_MASINA(const std::string& table = "MASHINE");

} // namespace registers::machines
