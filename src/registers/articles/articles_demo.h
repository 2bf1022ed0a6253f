#pragma once
// The 22 demo articles of a new demo database.

namespace registers::artikli {

// Appends the demo articles to SP_ROBE.DBF (opened exclusive as ARTIKLI) and builds the
// register's index files SP_ROBEN.NTX and SP_ROBES.NTX; true. false after the table-not-available notice when the table cannot be opened.
bool DEMO_LISTA_ARTIKALA();

} // namespace registers::artikli
