#pragma once
// The 20 demo workers: four crew groups of one shift chief and four machine operators.

namespace registers::workers {

// Empties RADNICI.DBF and fills it with the demo workers; true. false after the
// table-not-available notice when the table cannot be opened exclusive.
bool DEMO_LISTA_RADNIKA();

} // namespace registers::workers
