#pragma once
// The ticket record as a list of values by field position, for building and copying
// tickets between the archive, the working list and the scratch table.
#include <string>
#include <vector>

#include "app/ticket_tables.h"
#include "runtime/value.h"

namespace shifts {

// Positions (0-based) and names of the 30 ticket fields (app/ticket_tables.h).
namespace tf = app::tf;

using TicketRecord = std::vector<rt::Value>;

} // namespace shifts
