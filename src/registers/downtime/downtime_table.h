#pragma once
// ZASTOJI.DBF, the downtime reasons.
#include <string>

#include "runtime/structure.h"

namespace registers::zastoji {

rt::Structure ZASTOJI_STRUCTURE();   // the 8 fields, in order

// Creates ZASTOJI.DBF (whatever name is passed) or brings it to the layout; true.
// When that fails: the damaged-list message and the end of the program.
bool ZASTOJI_DBF(const std::string& DBFajl = "", bool lPoruke = false);

} // namespace registers::zastoji
