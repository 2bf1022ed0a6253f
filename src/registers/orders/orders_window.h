#pragma once
// The work-order register window of the main window's register menu.
#include <optional>
#include <vector>

#include "runtime/value.h"
#include "screens/window_kit.h"

namespace registers::orders {

// The four columns of the order lists (register window and picker).
void order_columns(screens::WindowFrame& w);

// "LISTA RADNIH NALOGA SA KOJIMA PROGRAM RADI": the orders in record order with the
// toolbar UPUTSTVO, DODAJ, IZMENI, OBRIŠI, NAZIV, BROJ, EXIT and the hot keys F1 help,
// F2 ERP notice, F3 printed list, F5 ticket counter, Alt+Del delete all (F6 has no
// action: an order's barcode is not made from another of its fields). Returns an empty
// list once the window has run; nullopt after the notices when the register cannot be
// opened. SIFARNIK1 is closed and the caller's work area current on return.
std::optional<std::vector<rt::Value>> NALOZI_BROWSER(bool registar = true);

} // namespace registers::orders
