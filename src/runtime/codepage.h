#pragma once
// Code page 1250 on disk, UTF-8 in memory.
#include <string>
#include <string_view>

namespace rt {

// UTF-8 to code page 1250; a character that 1250 cannot hold becomes '?'.
std::string to_cp1250(std::string_view utf8);
// The same written straight into `out`, at most `room` bytes (a field of a record);
// returns how many were written.
std::size_t to_cp1250_into(std::string_view utf8, char* out, std::size_t room);
// Code page 1250 to UTF-8 (undefined bytes become U+FFFD).
std::string from_cp1250(std::string_view bytes);

} // namespace rt
