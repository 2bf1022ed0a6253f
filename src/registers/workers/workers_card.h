#pragma once
// The worker card: one worker of the register edited in place under a record lock.
#include "platform/gui/dialog.h"

namespace registers::workers {

// Edits the current row of the current work area (the register's SIFARNIK1) on the card
// "KARTICA ZAPOSLENOG NA RADNOJ MAŠINI": group (A to D) and status (R or S) must be one
// of their letters, the UUID is shown only. false when there is no row (an empty table
// or a filter without rows: no card) or the lock is refused (notice without a
// description); true after the card, the lock released and the register window
// (xgetlist, oBrowse) refreshed. The caller's area is current again.
bool IZMENI(gui::GetList& xgetlist, const gui::ObjectRef& oBrowse);

} // namespace registers::workers
