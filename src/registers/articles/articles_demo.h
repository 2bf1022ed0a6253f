#pragma once
// The 22 demo articles of a new demo database.
#include <string>

namespace registers::artikli {

// Appends the demo articles to SP_ROBE.DBF (opened exclusive as ARTIKLI); true.
// false after the table-not-available notice when the table cannot be opened.
// `table` names another file of the same structure to fill instead (a register made anew
// under a temporary name).
bool DEMO_LISTA_ARTIKALA(const std::string& table = "SP_ROBE");

} // namespace registers::artikli
