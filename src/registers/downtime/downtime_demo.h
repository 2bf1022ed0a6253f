#pragma once
// The fourteen demo downtime reasons.

namespace registers::downtime {

// Appends the demo reasons to ZASTOJI.DBF (opened exclusive as ZASTOJI); true. false
// after the table-not-available notice when the table cannot be opened.
bool DEMO_LISTA_ZASTOJA();

} // namespace registers::downtime
