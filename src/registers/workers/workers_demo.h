#pragma once
// The 20 demo workers: four crew groups of one shift chief and four machine operators.
#include <string>

namespace registers::workers {

// Empties RADNICI.DBF and fills it with the demo workers; true. false after the
// table-not-available notice when the table cannot be opened exclusive.
// `table` names another file of the same structure to fill instead (a register made anew
// under a temporary name).
bool DEMO_LISTA_RADNIKA(const std::string& table = "RADNICI");

} // namespace registers::workers
