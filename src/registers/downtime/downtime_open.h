#pragma once
// Opening ZASTOJI.DBF for the downtime-reason window, with ZASTOJI.NTX on ZBRINV_.

namespace registers::downtime {

// Rebuilds the index when the table can be had exclusive (silently skipped otherwise),
// then opens the table shared under SIFARNIK1 with the index as its order (current on
// return). false after the notice "LISTA ZASTOJA RADNIH MAŠINA" when the table or its
// index cannot be opened.
bool START_DBF_NTX_SIFARNIKA();

} // namespace registers::downtime
