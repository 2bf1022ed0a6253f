#pragma once
// MASHINE.DBF, the machines with their eight crew slots and current work order, and its
// description for the register frame.
#include <string>

#include "registers/frame/register.h"
#include "runtime/structure.h"

namespace registers::machines {

rt::Structure MASHINE_STRUCTURE();   // the 44 fields, in order

// The letters of a crew member's name (the crew slots' name fields).
constexpr int kCrewNameLetters = 50;

// The register as the frame's row operations see it (MBRINV_ code, MNAZIV_ name).
const frame::Register& MASHINE_REGISTER();

// Creates MASHINE.DBF (whatever name is passed) or brings it to the layout; true.
// When that fails: the damaged-list message and the end of the program.
bool MASHINE_DBF(const std::string& DBFajl = "", bool lPoruke = false);

} // namespace registers::machines
