#pragma once
// RADNICI.DBF, the production workers.
#include <string>

#include "registers/frame/register.h"
#include "runtime/structure.h"

namespace registers::workers {

rt::Structure RADNICI_STRUCTURE();   // the 14 fields, in order

// The register as the frame's row operations and the year generator see it: the delete
// asks about and checks the numeric code RBR_ and the name RNAZIV_; the demo fill.
const frame::Register& RADNICI_REGISTER();

// Creates RADNICI.DBF (whatever name is passed) or brings it to the layout; true.
// When that fails: the damaged-list message and the end of the program.
bool RADNICI_DBF(const std::string& DBFajl = "", bool lPoruke = false);

} // namespace registers::workers
