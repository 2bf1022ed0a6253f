#pragma once
// The article import: the accounting program's SP_ROBE.DBF, its warehouse codes MAGS_
// first brought up to date from the warehouse tables OS_01.DBF..OS_99.DBF, replaces the
// data folder's SP_ROBE.DBF, every article's barcode ROBK_ set from its code.
#include <string>

namespace exchange {

// After a question: the accounting address from KUPON1.INI ([PODACI] server_database,
// read at every run). The code index of the accounting table is built in the private
// temporary folder. The new local table is made aside (a checked copy in the temporary
// folder, the barcodes set there) and then put in place by a checked copy; on any
// failure the local table stays as it was and an error box says so. "PREUZETO" after a
// replaced table. The caller's work area stays current.
void PREUZIMANJE_SP_ROBE();

} // namespace exchange
