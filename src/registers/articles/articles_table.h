#pragma once
// SP_ROBE.DBF, the articles table (the accounting program's article layout), and its
// description for the register frame.
#include <string>

#include "registers/frame/register.h"
#include "runtime/structure.h"

namespace registers::articles {

rt::Structure ARTIKLI_STRUCTURE();   // the 26 fields, in order

// The articles register: SP_ROBE.DBF as SIFARNIK1, orders SP_ROBEN (ROBN_) and
// SP_ROBES (ROBS_), the notices, the demo fill and the row operations' fields.
const frame::Register& SP_ROBE_REGISTER();

// Creates SP_ROBE.DBF (whatever name is passed) or brings it to the layout; true.
// When that fails: the damaged-list message and the end of the program.
bool ARTIKLI_DBF(const std::string& DBFajl = "", bool lPoruke = false);

// Opens SP_ROBE.DBF shared as SIFARNIK1 (created when missing) with both index files
// (frame::START_SHARED: rebuilt when nobody else uses the table), order 1 (name)
// controlling; current on return. false after the notice "LISTA ARTIKALA" when the open is
// refused.
bool START_DBF_NTX_SIFARNIKA();

} // namespace registers::articles
