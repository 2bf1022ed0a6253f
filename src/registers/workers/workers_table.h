#pragma once
// RADNICI.DBF, the production workers.
#include <string>

#include "runtime/structure.h"

namespace registers::radnici {

rt::Structure RADNICI_STRUCTURE();   // the 14 fields, in order

// Creates RADNICI.DBF (whatever name is passed) or brings it to the layout; true.
// When that fails: the damaged-list message and the end of the program.
bool RADNICI_DBF(const std::string& DBFajl = "", bool lPoruke = false);

} // namespace registers::radnici
