#pragma once
// The scratch copy of one ticket kind: KUPON0.DBF (alias RAD1, exclusive, index KUPON0
// on ZUVA_) filled from the working list KUPON1.DBF, and written back into it by UUID_.
#include <string>

namespace ticketlists {

// Replaces KUPON0.DBF with an empty table of the working list's structure, opens it
// exclusive under RAD1 in the lowest free work area (current on return), appends the
// working tickets whose ZNAK_ is `kind` (deleted ones too) and orders it by ZUVA_ from
// its first ticket. false after the notice "GRUPA KUPONA" (working list refused) or
// "VRSTA KUPONA" (scratch table refused); no scratch area is left open then. A scratch
// table another program holds (its list of a kind, or its check for a moment) is waited for
// as a held table is (app::RETRY_WHILE_BUSY, with the wait box); when another list of a kind
// still holds it after that, a box titled "VRSTA KUPONA" says to open the list again once
// that one closes, and the table is left as it is.
bool copy_out(const std::string& kind);

// One attempt to write every RAD1 ticket, in ZUVA_ order, into the record of KUPON1.DBF
// with its UUID_ (the first such in record order), or into an appended record when the
// working list has none, with the numbers that follow from its other fields worked out
// (shifts::derive_ticket_numbers). The working list is opened shared and the records written are
// locked, so the tickets another program adds meanwhile stay. The new tickets are
// appended before any record is written over. RAD1 stays open. false (nothing written
// over) when the working list, one of its records or a new record cannot be had, with the
// reason in rt::last_error() (of kind Busy when another program holds the working list or
// one of its records).
bool write_back_once();

// The write-back when the list closes: "SNIMLJENO" on success. A working list in use by
// another program shows the table-not-available notice "GRUPA KUPONA", any other failure
// an error box with its reason, and either offers another attempt; on a final
// refusal the scratch table is kept as a dated copy "KUPON0_yyyymmdd_hhmmss.DBF" and the
// user told where. Either way RAD1 is closed and `caller_area` selected again. true
// when written.
bool write_back(int caller_area);

// After an unexpected error in the list's window: one silent write-back attempt, and
// when it fails a dated copy of the scratch table; RAD1 closed, `caller_area` selected.
void write_back_after_error(int caller_area);

} // namespace ticketlists
