#pragma once
// UTF-8 decoding and encoding for the text helpers and the code page conversion.
#include <cstddef>
#include <string>
#include <string_view>

namespace rt {

// Decodes the character at s[pos] and advances pos past it. A malformed byte is
// taken as one character (U+FFFD) so that no input is ever skipped.
char32_t utf8_next(std::string_view s, std::size_t& pos);
void utf8_append(std::string& out, char32_t c);
std::u32string utf8_decode(std::string_view s);
std::string utf8_encode(std::u32string_view s);

} // namespace rt
