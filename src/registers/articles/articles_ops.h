#pragma once
// The row operations of the articles register window; each works on SIFARNIK1 as the
// current work area (see registers/frame/row_ops.h for what each does).
#include "platform/gui/dialog.h"

namespace registers::articles {

bool DODAJ_SLOG(const gui::ObjectRef& oBrowse);   // code "....." and name "...................."
bool BRISI_SLOG(const gui::ObjectRef& oBrowse);   // false when the register did not open again
bool NADJI_NAZIV(const gui::ObjectRef& oBrowse);  // "Traži po nazivu", order 1
bool NADJI_SIFRU(const gui::ObjectRef& oBrowse);  // "Šifra", order 2

// The after-edit hook of the register; it does nothing.
void POSLE_EDIT(const gui::ObjectRef& obj);

} // namespace registers::articles
