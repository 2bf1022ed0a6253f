/*
 * Converts between UTF-8 bytes and code points. utf8_next decodes one character at a position and
 * utf8_append encodes one, and utf8_decode and utf8_encode loop over whole strings with them.
 * Decoding never throws and always advances at least one byte, so every loop over it ends.
 */
#include "runtime/utf8.h"

namespace rt {

// pos must be below s.size(). The lead byte's high bits give the number of continuation bytes and
// its low bits the start of the code point; min is the smallest value that length may carry.
char32_t utf8_next(std::string_view s, std::size_t& pos)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char b0 = byte(pos);
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    int extra = 0;
    char32_t c = 0;
    char32_t min = 0;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        c = b0 & 0x1F;
        min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        c = b0 & 0x0F;
        min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        c = b0 & 0x07;
        min = 0x10000;
    } else {
        ++pos;
        return 0xFFFD;
    }
    // A sequence cut short by the end gives U+FFFD for the lead byte alone; its continuation bytes
    // then reach the branch above, one U+FFFD each.
    if (pos + extra >= s.size()) {
        ++pos;
        return 0xFFFD;
    }
    for (int i = 1; i <= extra; ++i) {
        if ((byte(pos + i) & 0xC0) != 0x80) {
            ++pos;
            return 0xFFFD;
        }
        c = (c << 6) | (byte(pos + i) & 0x3F);
    }
    // Overlong forms, values past U+10FFFF and surrogates are refused. For example, C0 80 builds c
    // = 0, which is below min 0x80, so it gives U+FFFD and consumes one byte.
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++pos;
        return 0xFFFD;
    }
    pos += extra + 1;
    return c;
}

void utf8_append(std::string& out, char32_t c)
{
    // The size of the code point picks one to four bytes; the lead byte holds the top bits and
    // each following byte six more.
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::u32string utf8_decode(std::string_view s)
{
    std::u32string out;
    // Each character takes at least one byte, so the byte count bounds the result's length.
    out.reserve(s.size());
    std::size_t pos = 0;
    while (pos < s.size())
        out += utf8_next(s, pos);
    return out;
}

std::string utf8_encode(std::u32string_view s)
{
    std::string out;
    out.reserve(s.size());
    for (char32_t c : s)
        utf8_append(out, c);
    return out;
}

} // namespace rt
