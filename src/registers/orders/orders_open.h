#pragma once
// Opening NALOZI.DBF for the work-order register, the order picker and the deletes.

namespace registers::orders {

// Opens the table shared in a new work area under SIFARNIK1 (current on return, on
// its first record; no index). false after the notice "LISTA RADNIH NALOGA".
bool START_DBF_NTX_SIFARNIKA();

} // namespace registers::orders
