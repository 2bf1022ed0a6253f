#pragma once
// The article card: the fields of the current article edited in place.
#include "platform/gui/dialog.h"
#include "platform/gui/element.h"

namespace registers::articles {

// "KARTICA ARTIKLA" over the current row of the current work area (SIFARNIK1, open shared)
// under the row's record lock (screens::card_locked); "Exit" or Esc closes it and lets the
// lock go; then the register window (xgetlist) and its view are refreshed and the caller's
// area selected again. At the end of the table (no row) there is nothing to edit and no card
// opens; a row another program edits now: the notice naming the table, no card.
void IZMENI(const gui::ObjectRef& oBrowse, gui::GetList& xgetlist);

} // namespace registers::articles
