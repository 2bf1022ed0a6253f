#pragma once
// The library's one-line input box (also masked, for passwords).
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace osnovka {

// Asks for a text; nullopt when the box was cancelled (an empty typed text is "").
// A masked box is a password box. width: the most characters the entry takes (0: no
// limit); a longer text cannot be typed. keyboard: the box offers the on-screen keyboard
// (its "TASTATURA" button) when the program has set one.
std::optional<std::string> ask_input(const std::string& prompt, const std::string& title,
                                     const std::string& initial = "", bool masked = false,
                                     std::size_t width = 0, bool keyboard = false);

// The start of the on-screen keyboard that the boxes offering it run (empty: none). The
// program sets it at start-up; the keyboard itself lives above this library.
void set_keyboard_start(std::function<void()> start);

} // namespace osnovka
