#pragma once
#include <string>

namespace rt {

// A new random (version 4) UUID: 36 characters, upper-case hexadecimal digits,
// e.g. "3F2504E0-4F89-41D3-9A0C-0305E82C3301".
std::string NEW_UUID();

} // namespace rt
