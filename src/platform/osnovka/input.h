#pragma once
// The library's one-line input box (also masked, for passwords).
#include <cstddef>
#include <optional>
#include <string>

namespace osnovka {

// Asks for a text; nullopt when the box was cancelled (an empty typed text is "").
// A masked box is a password box. width: the most characters the entry takes (0: no
// limit); a longer text cannot be typed.
std::optional<std::string> ask_input(const std::string& prompt, const std::string& title,
                                     const std::string& initial = "", bool masked = false,
                                     std::size_t width = 0);

} // namespace osnovka
