#pragma once
// The row operations of the machines register window: add, delete one, delete all,
// find by name and by code. Each works on the register's table as the current work area.
#include <optional>

#include "platform/gui/dialog.h"

namespace registers::machines {

// A placeholder row (code blank, name ".......NEW.......") appended and current; true.
// A refused append: the notice "LISTA RADNIH MAŠINA", nothing written, false.
bool DODAJ_SLOG(const gui::ObjectRef& oBrowse);

// After the question, the current machine removed from the table opened exclusive as
// MMM, only when its code and name are still those asked about; the register reopened
// on its first row. false when the register could not be opened again (the window
// closes then); true otherwise, also when declined or when the exclusive open was refused.
bool BRISI_SLOG(const gui::ObjectRef& oBrowse);

// After "BRISANJE SVIH MAŠINA SA SPISKA" (yes/no), every open table closed, the table
// emptied alone (exclusive), every table closed again and the register opened again. nullopt when declined; false when the
// register could not be opened again; true otherwise. A refused exclusive open deletes
// nothing and is said with the notice "LISTA RADNIH MAŠINA".
std::optional<bool> BRISI_SVE(const gui::ObjectRef& oBrowse);

// The finds: the first machine in record order whose name (code) contains the typed
// text in upper case; none: the error box and the row kept. true.
bool NADJI_NAZIV(const gui::ObjectRef& oBrowse);
bool NADJI_SIFRU(const gui::ObjectRef& oBrowse);

} // namespace registers::machines
