#pragma once
// NALOZI.DBF, the production work orders.
#include <string>

#include "registers/frame/register.h"
#include "runtime/structure.h"

namespace registers::orders {

rt::Structure NALOZI_STRUCTURE();    // the 12 fields, in order

// The register as the frame's row operations see it: the delete asks about and checks
// the designation NALOGO_ and the barcode NALOGB_; the finds by designation and number.
const frame::Register& NALOZI_REGISTER();

// Creates NALOZI.DBF (whatever name is passed) or brings it to the layout; true.
// When that fails: the damaged-list message and the end of the program.
bool NALOZI_DBF(const std::string& DBFajl = "", bool lPoruke = false);

} // namespace registers::orders
