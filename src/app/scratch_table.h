#pragma once
// The scratch table of one ticket kind, KUPON0.DBF in the data folder: the list of one kind
// holds it exclusive for as long as it is open and makes it anew each time it opens.

namespace app {

// Whether another list of a kind (of this program or another) holds KUPON0.DBF now: one
// shared open, which never waits, is refused by an exclusive holder only. false for a table
// that is missing, free, checked by another program's start for a moment, or that cannot be
// read (those are for the table's own check to tell).
bool scratch_table_held();

// The start's check of KUPON0.DBF (KUPON_DBF, with `lPoruke`), passed over while a list of a
// kind holds the table: that list made it anew with the working list's structure, and the
// next list makes it anew again. A table in the ticket record's structure is left as it is
// (looked at through one open that never waits); a missing or different one, and one the look
// cannot read, go to KUPON_DBF.
void check_scratch_table(bool lPoruke);

} // namespace app
