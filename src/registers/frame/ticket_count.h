#pragma once
// The ticket counter of the register windows (F5): for every row, how many tickets of
// the working list KUPON1.DBF name it.
#include <functional>
#include <string>
#include <vector>

namespace registers::frame {

// For each row of the current work area (its order and filter), the records of
// KUPON1.DBF (every kind, deleted ones too) in which any of `ticket_fields`, trimmed,
// equals the row's key(), trimmed (a ticket counts once), into the row's ZUVA_ under a
// record lock tried once (a refused lock leaves the row as it was). A blank key counts the
// tickets whose field is blank, unless `blank_key_counts_none` (then it counts none).
// KUPON1.DBF is opened shared as KUPON1 and closed again. false after the notice (no
// description) when it cannot be opened; the area is then left where it was. Otherwise
// true, the area on its first row and current again.
bool COUNT_TICKETS(const std::function<std::string()>& key, const std::vector<std::string>& ticket_fields,
                   bool blank_key_counts_none = false);

} // namespace registers::frame
