#pragma once
// Opening MASHINE.DBF for the machines register window.

namespace registers::machines {

// MASHINE.DBF shared in a new work area under SIFARNIK1, no index (record order),
// current on return; true. false after the notice "LISTA RADNIH MAŠINA" when it cannot
// be opened (a missing table counts as refused; no area is left open then).
bool START_DBF_NTX_SIFARNIKA();

} // namespace registers::machines
