#pragma once
// The five registers of the program, in the order the year generator builds their demo
// tables: articles, downtime reasons, workers, work orders, machines.
#include <vector>

#include "registers/frame/register.h"

namespace registers::frame {

std::vector<Register> REGISTERS();

} // namespace registers::frame
