#pragma once
// The five registers of the program, in the order the year generator builds their demo
// tables: articles, downtime reasons, workers, work orders, machines. The list sits above
// the register frame and the five registers, so the frame knows none of them.
#include <vector>

#include "registers/frame/register.h"

namespace registers {

std::vector<frame::Register> REGISTERS();

} // namespace registers
