#pragma once
// The ticket record shared by KUPON2.DBF (year archive), KUPON1.DBF (working list)
// and KUPON0.DBF (scratch copy of one kind), and their create-or-upgrade.
#include <string>

#include "runtime/structure.h"

namespace app {

// The 30 fields of the ticket record, in order.
rt::Structure KUPON_STRUCTURE();

// Creates the named ticket table or brings it to the ticket record; true. When that
// fails it shows the damaged-archive message and ends the program (QUIT_QUIT).
bool KUPON_DBF(const std::string& DBFajl, bool lPoruke = false);

} // namespace app
