#pragma once
// Times the environment may set instead of the program's own (the tests shorten or lengthen
// the waits and looks with them).
#include <chrono>

namespace rt {

// The milliseconds the environment variable `variable` sets (a whole number above zero);
// `otherwise` where it is unset or says anything else.
std::chrono::milliseconds milliseconds_set_by(const char* variable, std::chrono::milliseconds otherwise);

} // namespace rt
