#pragma once
// The three demo work orders.
#include <string>

namespace registers::orders {

// Appends the demo orders to NALOZI.DBF (opened exclusive as NALOZI); true. false
// after the table-not-available notice when the table cannot be opened.
// `table` names another file of the same structure to fill instead (a register made anew
// under a temporary name).
bool DEMO_LISTA_NALOGA(const std::string& table = "NALOZI");

} // namespace registers::orders
