#pragma once
// The work-order picker: the machine's order change (shifts) and the ticket's order
// change take an order from it.
#include <optional>
#include <string>
#include <vector>

#include "runtime/value.h"

namespace registers::orders {

// "LISTA PROIZVODNIH RADNIH NALOGA SA KOJIMA PROGRAM RADI": every order in record order,
// with PREUZMI, NAZIV, BROJ and EXIT. Opens on the first order whose trimmed designation
// equals the trimmed NALOGO exactly, else on the first row. Returns {picked, NALOG_,
// NALOGO_, NALOGB_}: picked after PREUZMI or a chosen row on a row that exists; the three
// texts at full width from the highlighted row (blanks when none). When NALOZI.DBF cannot
// be opened: the open's one notice ("LISTA RADNIH NALOGA") and a result that is not picked
// (blank texts). SIFARNIK1 is closed and the caller's work
// area current on return.
std::vector<rt::Value> NALOZI_SIFARNIK(const std::optional<std::string>& NALOGO = std::nullopt);

} // namespace registers::orders
