#pragma once
// The work-order card: one order of the register edited in place under a record lock.
#include "platform/gui/dialog.h"

namespace registers::orders {

// Edits the current row of the current work area (SIFARNIK1) on the card "KARTICA RADNOG
// NALOGA": designation, barcode (13 digits), number, the five dates (with calendar
// buttons) and the check box "NALOG JE ZAVRŠEN", whose click sets DATUMZZ_ to today
// (ticked) or empties it (unticked). false when there is no row (an empty table: no card)
// or the lock is refused (notice without a description); true after the card, the lock
// released and the register window (xgetlist, oBrowse) refreshed.
bool IZMENI(gui::GetList& xgetlist, const gui::ObjectRef& oBrowse);

} // namespace registers::orders
