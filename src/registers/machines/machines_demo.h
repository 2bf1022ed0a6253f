#pragma once
// The four demo machines with their work orders and crews.

namespace registers::machines {

// Appends the demo machines to MASHINE.DBF (opened exclusive as MASINA), giving them
// the first four work orders of NALOZI.DBF and the crews of RADNICI.DBF; true. false
// after the table-not-available notice when the machines table cannot be opened.
bool DEMO_LISTA_MASINA();

} // namespace registers::machines
