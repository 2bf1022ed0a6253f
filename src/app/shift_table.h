#pragma once
// SMENA.DBF: the shift this computer is configured for, one record per worker of the
// shift's crew group, every record carrying the shift's window and UUID.
#include <optional>

#include "runtime/date.h"
#include "runtime/structure.h"

namespace app {

rt::Structure SMENA_STRUCTURE();   // the 18 fields, in order

// The shift window in two halves (shift 3 runs over midnight).
struct ShiftWindow {
    rt::Date SD1START_, SD1END_;
    std::string ST1START_, ST1END_;
    rt::Date SD2START_, SD2END_;
    std::string ST2START_, ST2END_;
};
ShiftWindow shift_window(int SBR, const rt::Date& d);

// Replaces SMENA.DBF by shift SBR (default 1) of group G0 (default "A") on DATUMSMENE
// (default today), with the group's workers of RADNICI.DBF in their record order.
// The workers are read first and the new table is written beside the old one, so a
// refused workers table or a failed write leaves the old SMENA.DBF as it was: false
// after the notice.
bool SMENA_DBF(std::optional<int> SBR = {}, std::optional<std::string> G0 = {},
               std::optional<rt::Date> DATUMSMENE = {});

} // namespace app
