#pragma once
// ZASTOJI.DBF, the downtime reasons.
#include <string>

#include "registers/frame/register.h"
#include "runtime/structure.h"

namespace registers::downtime {

rt::Structure ZASTOJI_STRUCTURE();   // the 8 fields, in order

// The register as the frame's row operations see it: code ZBRINV_, name ZNAZIV_, the
// index ZASTOJI.NTX on the code, the finds by name and by code.
const frame::Register& ZASTOJI_REGISTER();

// Creates ZASTOJI.DBF (whatever name is passed) or brings it to the layout; true.
// When that fails: the damaged-list message and the end of the program.
bool ZASTOJI_DBF(const std::string& DBFajl = "", bool lPoruke = false);

} // namespace registers::downtime
