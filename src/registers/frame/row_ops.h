#pragma once
// The row operations of the register windows: add, delete, find by name or code. Each
// works on the register's table as the current work area, positioned by the window's
// table view, and tells the view (oBrowse) to read its rows again.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/gui/dialog.h"
#include "registers/frame/register.h"
#include "runtime/value.h"

namespace registers::frame {

// Appends a blank row to the current work area, writes `fields` into it, commits it and
// releases the append lock; the new row is current. false after S_NET(notice) when the
// table refuses the row (another program holds its append lock, or it is open read
// only): nothing is written then and the row that was current stays as it was.
bool APPEND_ROW(const std::vector<std::pair<std::string, rt::Value>>& fields, const std::string& notice);

// Appends a row with the placeholder code and name (other fields blank) and stays on it
// (APPEND_ROW with the notice reg.unavailable); then the view redrawn and the type-ahead
// emptied. false when the table refused the row (the notice shown, nothing written).
bool DODAJ_SLOG(const Register& reg, const gui::ObjectRef& oBrowse);

// Where the pointer goes when BRISI_SLOG has opened the register again.
enum class AfterDelete {
    SameRecord,   // the record number of the row asked about (the row behind it now)
    FirstRow,     // the first row in the register's order
};

// Deletes the current row after the question "Briši stavku iz liste:" with its code and
// name as stored, each shown whatever its field type (a numeric code as its digits), and
// an empty last line, title "BRIŠI": the register is closed, DELETE_CHECKED removes the
// row, then `reopen` opens the register again and the pointer goes where `after` says;
// the view redrawn, the type-ahead emptied and the caller's area number selected again.
// At the end of the table nothing is asked; when the answer is no the type-ahead is
// emptied and nothing else changes. true while the register is open; false when
// `reopen` failed (its notice shown; the register's area is closed then).
bool BRISI_SLOG(const Register& reg, const gui::ObjectRef& oBrowse, const std::function<bool()>& reopen,
                AfterDelete after = AfterDelete::SameRecord);

// The deletion step of BRISI_SLOG with the register closed: under the folder's work lock,
// the table opened exclusive without indexes as MMM for that moment only, the record `recno`
// removed (delete mark and pack) only when its code and name still equal `code` and `name`
// ("OBRISANO"; otherwise an error box naming them, nothing removed), MMM closed again, and
// the boxes shown once the lock is let go. A table another program uses is waited for with
// the lock let go (the wait's box); still held: the notice reg.unavailable. false when
// nothing was removed.
bool DELETE_CHECKED(const Register& reg, std::uint32_t recno, const rt::Value& code, const rt::Value& name);

// After the yes/no question, closes every open table, empties `table` opened alone under
// its own name (under the folder's work lock, for that moment only; its boxes once the lock
// is let go) and closes every table again, then opens the register again with `reopen`. A
// table another program uses is waited for with the lock let go (the wait's box); still held,
// nothing is deleted and S_NET(refused) says so (the table's name when `refused` is empty); a
// failed emptying is shown as an error box. nullopt when declined; false when `reopen`
// failed; true otherwise, the view redrawn, the type-ahead emptied and the caller's area
// number selected again while it is open.
std::optional<bool> DELETE_ALL(const std::string& question, const std::string& table,
                               const std::function<bool()>& reopen, const gui::ObjectRef& oBrowse,
                               const std::string& refused = "");

// The text of a search box (ENTER_KEY with an entry of `width` letters, at least one),
// trimmed and in upper case; nullopt when the box was left with Odustani (no search
// asked for).
std::optional<std::string> search_text(const std::string& prompt, int width);

// Asks for a text (search_text), makes the search's order controlling and goes to the
// first row in that order, among the rows the filter lets through, whose field contains
// the text in upper case. No such row: the error box with the search's miss text and the
// text (title "STOP"), and the pointer back on its record. The box left with Odustani:
// nothing changes, no box. true.
bool NADJI(const Search& search, const gui::ObjectRef& oBrowse);

// The first row in the controlling order, from the top and through the filter, whose
// `field` in upper case contains `text` (already upper case); false (at EOF) when none.
bool find_containing(const std::string& field, const std::string& text);

} // namespace registers::frame
