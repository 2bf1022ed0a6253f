#pragma once
// Row steps shared by the workers, work-order and downtime-reason registers: a new row
// written at once, the delete of the current row that reopens the register on its first
// row, and the delete of every row.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/gui/dialog.h"
#include "runtime/value.h"

namespace registers::nalozi {

// Appends a blank row to the current work area, writes `fields` into it, commits it and
// releases the append lock; the new row is current. false after S_NET(notice) when the
// table refuses the row: nothing is written then.
bool APPEND_ROW(const std::vector<std::pair<std::string, rt::Value>>& fields, const std::string& notice);

// The delete of the current row after the question "Briši stavku iz liste:" with `shown`
// (code and name as stored) and an empty last line, title "BRIŠI". Declined: the
// type-ahead emptied and nothing else changes. Otherwise the register's area is closed,
// `remove` deletes the record `recno` with the register closed (it says itself what it
// did), `reopen` opens the register again, which goes to its first row; the view redrawn,
// the type-ahead emptied and the caller's area selected again. true also when declined or
// when there is no current row (nothing asked); false when `reopen` failed.
bool DELETE_ASKED(const std::string& shown, const std::function<void(std::uint32_t recno)>& remove,
                  const std::function<bool()>& reopen, const gui::ObjectRef& oBrowse);

// After the yes/no question, closes every open table, empties `table` opened alone under
// its own name (refused: nothing deleted, silently), closes every table again and opens
// the register again with `reopen`. nullopt when declined; false when `reopen` failed;
// true otherwise, the view redrawn, the type-ahead emptied and the caller's area selected
// again while it is open.
std::optional<bool> DELETE_ALL(const std::string& question, const std::string& table,
                               const std::function<bool()>& reopen, const gui::ObjectRef& oBrowse);

} // namespace registers::nalozi
