#pragma once
// The machine of this computer as section MASINA of KUPON.INI describes it, and the
// shift-machine list of its shift in the working list. Nothing in the program calls
// these; they are kept for the installations that still describe the machine there.
#include <string>

namespace app {

// Checks the values of app::proc().machine_ini (code, name, barcode, work order, shift
// number, then the list UUID of the shift) and reports the first that is missing in an
// error box; true when all are there. The key names of section MASINA are not part of
// the program, so whoever reads the section fills app::proc().machine_ini first.
bool KUPON_INI_MASINA();

// UUIDSMENE_ of the first ticket of KUPON1.DBF of the shift in app::proc().machine_ini:
// shift 1 or 2 by shift number and start date, shift 3 by its 07:00 ticket of the next
// day. "" when there is none, or after the table-not-available notice.
std::string UUIDSMENE_LOCATE();

} // namespace app
