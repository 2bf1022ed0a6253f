#pragma once
// The three demo work orders.

namespace registers::orders {

// Appends the demo orders to NALOZI.DBF (opened exclusive as NALOZI); true. false
// after the table-not-available notice when the table cannot be opened.
bool DEMO_LISTA_NALOGA();

} // namespace registers::orders
