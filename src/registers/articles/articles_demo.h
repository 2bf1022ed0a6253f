#pragma once
// The 22 demo articles of a new demo database.
#include <string>

namespace registers::articles {

// Appends the demo articles to SP_ROBE.DBF (opened exclusive as ARTIKLI) and builds the
// register's index files SP_ROBEN.NTX and SP_ROBES.NTX; true. false after the
// table-not-available notice when the table cannot be opened.
// `table` names another file of the same structure to fill instead (a register made anew
// under a temporary name): its indexes are left to be built once it is in place.
bool DEMO_LISTA_ARTIKALA(const std::string& table = "SP_ROBE");

} // namespace registers::articles
