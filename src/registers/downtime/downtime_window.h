#pragma once
// The downtime-reason window: the register of the main window's menu (registar true)
// and the picker of the ticket card (false).
#include <optional>
#include <vector>

#include "runtime/value.h"

namespace registers::downtime {

// "LISTA ZASTOJA RADNIH MAŠINA": the reasons in code order. Register mode: DODAJ,
// IZMENI, OBRIŠI, NAZIV, ŠIFRA, PRINT, KUPON, EXIT; picker mode: PREUZMI, NAZIV, ŠIFRA,
// HELP, EXIT; in both F1 help, F3 printed list, F5 ticket counter, F6 barcode from the
// code, and a chosen row closes the window as a pick. Returns {picked, ZBRINV_, ZNAZIV_,
// ZBARCOD_}: picked after PREUZMI or a chosen row on a row that exists, the texts of the
// current row after a pick or EXIT, {false, "*", "*", "*"} after any other close.
// ZASTOJI.DBF is created when missing; nullopt when it cannot be opened, after the open's
// notice ("LISTA ZASTOJA RADNIH MAŠINA"), in register mode followed by "Spisak nedostupan".
// SIFARNIK1 is closed and the caller's work area current on return.
std::optional<std::vector<rt::Value>> ZASTOJ___BROWSER(bool registar = true);

} // namespace registers::downtime
