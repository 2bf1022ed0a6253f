#pragma once
// The fourteen demo downtime reasons.
#include <string>

namespace registers::downtime {

// Appends the demo reasons to ZASTOJI.DBF (opened exclusive as ZASTOJI) and builds its
// index ZASTOJI.NTX; true. false after the table-not-available notice when the table
// cannot be opened.
// `table` names another file of the same structure to fill instead (a register made anew
// under a temporary name): its index is left to be built once it is in place.
bool DEMO_LISTA_ZASTOJA(const std::string& table = "ZASTOJI");

} // namespace registers::downtime
