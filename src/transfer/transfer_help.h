#pragma once
// The help texts of the send and the receive dialog: what is copied between which
// folders (those of the configuration as it now stands), how a transfer starts and
// what the check list holds.
#include <string>

#include "transfer/process.h"

namespace transfer {

// Refreshes the folder set, composes the text of the direction and shows it.
void TXT_uputstvo_za_rad(Direction direction);
// The text alone (after the refresh), lines ended by CR LF.
std::string transfer_help_text(Direction direction);

// "Program: <file> <first four characters of the version>" and "Verzija: <version>".
std::string program_line();
std::string version_line();

} // namespace transfer
