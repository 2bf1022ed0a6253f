#pragma once
// The 22 demo articles of a new demo database.

namespace registers::articles {

// Appends the demo articles to SP_ROBE.DBF (opened exclusive as ARTIKLI); true.
// false after the table-not-available notice when the table cannot be opened.
bool DEMO_LISTA_ARTIKALA();

} // namespace registers::articles
