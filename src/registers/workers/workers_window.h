#pragma once
// The workers register window of the main window's register menu.
#include <optional>
#include <string>
#include <vector>

#include "runtime/value.h"
#include "screens/window_kit.h"

namespace registers::workers {

// "LISTA RADNIKA NA RADNIM MAŠINAMA": the workers in a table view with the register's
// toolbars (help, add, card, delete, finds; status and group filters, exit) and hot keys
// (F1 help, F2 payroll import, F3 printed list, F5 ticket counter, F6 barcode, Alt+Del
// delete all). registar has no effect. Returns an empty list once the window has run;
// nullopt after the notices when the register cannot be opened. At its end every open
// table is closed and the caller's work area number selected again.
std::optional<std::vector<rt::Value>> RADNICI_BROWSER(bool registar = false);

// The filter buttons of the current toolbar, shared by the register window and the worker
// picker: "S" and "R" (OZNAKA_STATUSA), "A" to "D" (JEDNA_GRUPA) and "SVI" (SVE_GRUPE) on
// the window's view, each `width` wide; the focus goes back to the view afterwards.
void filter_buttons(screens::WindowFrame& w, double width);

} // namespace registers::workers
