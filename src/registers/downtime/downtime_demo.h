#pragma once
// The fourteen demo downtime reasons.

namespace registers::zastoji {

// Appends the demo reasons to ZASTOJI.DBF (opened exclusive as ZASTOJI) and builds its
// index ZASTOJI.NTX; true. false after the table-not-available notice when the table
// cannot be opened.
bool DEMO_LISTA_ZASTOJA();

} // namespace registers::zastoji
