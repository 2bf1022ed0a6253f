#pragma once
// The scratch table of one ticket kind, KUPON0.DBF in the data folder: the list of one kind
// holds it exclusive for as long as it is open and makes it anew each time it opens.

namespace app {

// The index file of the scratch table: a list of a kind orders its tickets by it and holds it
// open, with the table, for as long as the list is open; nothing else keeps it open.
inline constexpr const char* kScratchIndex = "KUPON0";

// Whether another list of a kind (of this program or another) holds KUPON0.DBF now: the
// table is refused as busy to one shared open, which never waits, and its index KUPON0.NTX is
// held too, as only an open list holds it. false for a table that is missing, free, held for a
// moment by another program's start, check, copy or replacement (without the list's index),
// or that cannot be read (those are for the table's own check to tell).
bool scratch_table_held();

// The start's check of KUPON0.DBF (KUPON_DBF, with `lPoruke`), passed over while another
// program holds the table exclusive (a list of a kind, or a moment's check or replacement): a
// list made it anew with the working list's structure, and the next list makes it anew again. A table in the ticket record's structure is left as it is
// (looked at through one open that never waits); a missing or different one, and one the look
// cannot read, go to KUPON_DBF.
void check_scratch_table(bool lPoruke);

} // namespace app
