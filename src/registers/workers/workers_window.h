#pragma once
// The workers register window of the main window's register menu.
#include <optional>
#include <string>
#include <vector>

#include "runtime/value.h"

namespace registers::radnici {

// "LISTA RADNIKA NA RADNIM MAŠINAMA": the workers in a table view with the register's
// toolbars (help, add, card, delete, finds; status and group filters, exit) and hot keys
// (F1 help, F2 payroll import, F3 printed list, F5 ticket counter, F6 barcode, Alt+Del
// delete all). registar has no effect. Returns an empty list once the window has run;
// nullopt after the notices when the register cannot be opened. At its end every open
// table is closed and the caller's work area number selected again.
std::optional<std::vector<rt::Value>> RADNICI_BROWSER(bool registar = false);

} // namespace registers::radnici
