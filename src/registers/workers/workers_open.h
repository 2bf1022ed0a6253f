#pragma once
// Opening RADNICI.DBF for the workers register (SIFARNIK1) and the worker picker
// (SIFARNIKR), with the index RADNICI.NTX on "G0_+RNAZIV_" as the controlling order.

namespace registers::workers {

// Rebuilds the index when the table can be had exclusive (silently skipped otherwise),
// then opens the table shared in a new work area, current on return. false after the
// notice "LISTA RADNIKA NA MAŠINAMA" when the table (or its index) cannot be opened.
bool START_DBF_NTX_SIFARNIKA();
bool START_DBF_NTX_SIFARNIKR();

} // namespace registers::workers
