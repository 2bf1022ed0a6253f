#pragma once
// The take-back of one table from the USB drive's archive folder into the local archive
// folder and the data folder.
#include <string>

#include "runtime/structure.h"

namespace exchange {

// sta: the bare file name of a table of the data folder ("MASHINE.DBF" ...). The USB
// folder must hold the log named after this computer and the table, and that table must
// be readable with the register's layout (else the refusal box). The table in the
// data folder is first taken exclusive (refused while anyone holds it: the
// table-not-available notice) and kept in the local archive folder as
// name + "_" + yyyymmdd_hhmmss + extension; both copies are checked. true after the
// take-back; false after the box that stopped it. The caller's work area stays current.
bool PREUZMI_SA_USB(const std::string& sta);

// The layout the program needs in the table `sta` it takes back (its own fields and
// types; more fields may follow); empty for a name it does not know.
rt::Structure takeback_structure(const std::string& sta);

} // namespace exchange
