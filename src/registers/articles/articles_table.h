#pragma once
// SP_ROBE.DBF, the articles table (the accounting program's article layout).
#include <string>

#include "runtime/structure.h"

namespace registers::artikli {

rt::Structure ARTIKLI_STRUCTURE();   // the 26 fields, in order

// Creates SP_ROBE.DBF (whatever name is passed) or brings it to the layout; true.
// When that fails: the damaged-list message and the end of the program.
bool ARTIKLI_DBF(const std::string& DBFajl = "", bool lPoruke = false);

} // namespace registers::artikli
