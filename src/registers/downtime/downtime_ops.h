#pragma once
// The operations of the downtime-reason window: delete, the finds, the help box and the
// ticket counter. Each works on the window's table SIFARNIK1 (code order) as the current
// work area; oBrowse is the window's table view.
#include "platform/gui/dialog.h"

namespace registers::downtime {

// Deletes the current reason after the question "BRIŠI" (removed only while it still
// holds the code and name asked about); the register is reopened on its first row in
// code order. Declined: nothing changes and the row asked about stays current. true also
// when declined, on an empty table or when the table could not be had alone; false when the register could not be opened again (the window closes).
bool BRISI_SLOG(const gui::ObjectRef& oBrowse);

// Finds by a part of the name (ZNAZIV_) or of the code (ZBRINV_), in code order from the
// first row; no hit: the error box and the row stays. true.
bool NADJI_NAZIV(const gui::ObjectRef& oBrowse);
bool NADJI_SIFRU(const gui::ObjectRef& oBrowse);

// The help box "LISTA ZASTOJA RADNIH PROIZVODNIH MAŠINA" (read-only, style "V").
void VIDI_HELP();

// F5: for every reason, the working-list tickets whose MAT_ID_ is its code (both
// trimmed; every kind of ticket counts, a blank code counts the blank MAT_ID_). false after the notice when KUPON1.DBF cannot
// be opened.
bool ZUVA_BROJAC();

} // namespace registers::downtime
