#pragma once
// Row steps shared by the workers, work-order and downtime-reason registers: a new row
// written at once, and the delete of every row.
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

// After the yes/no question, closes every open table, empties `table` opened alone under
// its own name (refused: nothing deleted, silently), closes every table again and opens
// the register again with `reopen`. nullopt when declined; false when `reopen` failed;
// true otherwise, the view redrawn, the type-ahead emptied and the caller's area selected
// again while it is open.
std::optional<bool> DELETE_ALL(const std::string& question, const std::string& table,
                               const std::function<bool()>& reopen, const gui::ObjectRef& oBrowse);

} // namespace registers::nalozi
