#pragma once
// The row operations of the register windows: add, delete, find by name or code. Each
// works on the register's table as the current work area, positioned by the window's
// table view, and tells the view (oBrowse) to read its rows again.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/gui/dialog.h"
#include "registers/frame/register.h"

namespace registers::frame {

// Appends a row with the placeholder code and name (other fields blank) and stays on
// it; true. A refused append is an unexpected error (rt::Error).
bool DODAJ_SLOG(const Register& reg, const gui::ObjectRef& oBrowse);

// Deletes the current row after the question "Briši stavku iz liste:" (title "BRIŠI"):
// the register is closed, the table opened exclusive without indexes as MMM, the row
// found again by its record number and removed (delete mark and pack) only when its code
// and name are still the ones asked about ("OBRISANO"; otherwise an error box and nothing
// removed), then `reopen` opens the register again and the pointer goes to the same
// record number. A refused MMM open deletes nothing, silently. At the end of the table,
// or when the answer is no, nothing changes. true while the register is open; false
// when `reopen` failed (its notice shown; the register's area is closed then).
bool BRISI_SLOG(const Register& reg, const gui::ObjectRef& oBrowse, const std::function<bool()>& reopen);

// The deletion step of BRISI_SLOG with the register closed: the table opened exclusive
// without indexes as MMM, the record `recno` removed (delete mark and pack) only when
// its code and name are still `code` and `name` ("OBRISANO"; otherwise an error box),
// MMM closed again. false when nothing was removed (a refused open silently).
bool DELETE_CHECKED(const Register& reg, std::uint32_t recno, const std::string& code, const std::string& name);

// Asks for a text (ENTER_KEY), makes the search's order controlling and goes to the
// first row in that order, among the rows the filter lets through, whose field contains
// the text in upper case. No such row: the error box with the search's miss text and the
// text (title "STOP"), and the pointer back on its record. true.
bool NADJI(const Search& search, const gui::ObjectRef& oBrowse);

// The first row in the controlling order, from the top and through the filter, whose
// `field` in upper case contains `text` (already upper case); false (at EOF) when none.
bool find_containing(const std::string& field, const std::string& text);

} // namespace registers::frame
