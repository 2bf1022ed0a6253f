#pragma once
// A text test on a field of the current record. Nothing in the program calls it; only its
// tests do.
#include <string>

namespace app {

// true when cString occurs (case-sensitive) in the value of the field named `polje`
// of the current record, as text; false for a name that is no field of the table.
bool DEO_NAZIVA(const std::string& cString, const std::string& polje);

} // namespace app
