#pragma once
// A new UUID as 36-character text: the key of every ticket, list, shift and register row.
#include <string>

namespace app {

std::string UUID();

} // namespace app
