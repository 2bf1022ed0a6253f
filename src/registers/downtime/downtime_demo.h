#pragma once
// The fourteen demo downtime reasons.
#include <string>

namespace registers::zastoji {

// Appends the demo reasons to ZASTOJI.DBF (opened exclusive as ZASTOJI); true. false
// after the table-not-available notice when the table cannot be opened.
// `table` names another file of the same structure to fill instead (a register made anew
// under a temporary name).
bool DEMO_LISTA_ZASTOJA(const std::string& table = "ZASTOJI");

} // namespace registers::zastoji
