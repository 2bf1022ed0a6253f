/*
 * Provides the runtime's text and number functions over UTF-8 strings. Lengths, padding and slices
 * count characters, stepping with utf8_next. Searches and trims work on bytes and turn a hit's
 * byte offset back into a character position. Case mapping covers ASCII, Latin-1 and Latin
 * Extended-A letters and re-encodes only the characters it changes. STR, STRZERO, TRANSFORM and
 * ROUND round half away from zero. Each takes either an integer path (scaled_rounding) or decimal
 * digits cut to 15 significant places (to_decimal), so printed and rounded values agree.
 */
#include "runtime/text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "runtime/utf8.h"

namespace rt {

namespace {

// The byte offset reached from byte `pos` after `chars` characters, clipped to the end;
// `chars` is lowered by the characters passed. Plain ASCII runs are passed a byte each.
std::size_t advance_chars(std::string_view s, std::size_t pos, std::size_t& chars)
{
    while (chars > 0 && pos < s.size()) {
        if (static_cast<unsigned char>(s[pos]) < 0x80)
            ++pos;
        else
            utf8_next(s, pos);
        --chars;
    }
    // If s ends first, chars keeps the shortfall: PADR("ab", 5) gets end 2 with 3 characters left
    // to fill.
    return pos;
}

// Characters [from, from + count) of s, both counted in characters and clipped to s.
std::string char_slice(std::string_view s, std::size_t from, std::size_t count)
{
    // A leftover skip means from lies past the end: "abc" from 5 leaves 2 and gives "", and from 3
    // gives start 3, which is also "".
    std::size_t skip = from;
    const std::size_t start = advance_chars(s, 0, skip);
    if (skip > 0 || start >= s.size() || count == 0)
        return std::string();
    std::size_t take = count;
    const std::size_t end = advance_chars(s, start, take);
    return std::string(s.substr(start, end - start));
}

// `n` copies of `fill` appended to `out`.
void append_fill(std::string& out, char32_t fill, std::size_t n)
{
    // ASCII fill is appended as bytes; any other character is encoded once and the encoding
    // repeated.
    if (fill < 0x80) {
        out.append(n, static_cast<char>(fill));
        return;
    }
    std::string unit;
    utf8_append(unit, fill);
    out.reserve(out.size() + unit.size() * n);
    for (std::size_t i = 0; i < n; ++i)
        out += unit;
}

std::string repeat_char(char32_t fill, std::size_t n)
{
    std::string out;
    append_fill(out, fill, n);
    return out;
}

// Upper and lower case of ASCII, Latin-1 and Latin Extended-A letters (every letter of
// code pages 1250 and 1252, the Serbian š č ć đ ž among them).
char32_t to_upper(char32_t c)
{
    // Latin-1 small letters 0xE0–0xFE move down by 0x20, except 0xF7, the division sign; 0xFF maps
    // to U+0178.
    if (c >= U'a' && c <= U'z')
        return c - 32;
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7))
        return c - 32;
    if (c == 0xFF)
        return 0x178;
    // In these ranges the capital is even and the small letter odd: č U+010D becomes U+010C and š
    // U+0161 becomes U+0160. U+0131, the dotless i, is left alone.
    if ((c >= 0x100 && c <= 0x137 && c != 0x131) || (c >= 0x14A && c <= 0x177))
        return (c & 1) ? c - 1 : c;
    // Here the capital is odd and the small letter even: ž U+017E becomes U+017D.
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
        return (c & 1) ? c : c - 1;
    return c;
}

char32_t to_lower(char32_t c)
{
    if (c >= U'A' && c <= U'Z')
        return c + 32;
    // Latin-1 capitals 0xC0–0xDE move up by 0x20, except 0xD7, the multiplication sign.
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return c + 32;
    if (c == 0x178)
        return 0xFF;
    // The dotted capital I, U+0130, is left alone; the others follow the same even/odd pairing as
    // to_upper.
    if ((c >= 0x100 && c <= 0x137 && c != 0x130) || (c >= 0x14A && c <= 0x177))
        return (c & 1) ? c : c + 1;
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
        return (c & 1) ? c + 1 : c;
    return c;
}

// An unchanged character is copied as its source bytes rather than re-encoded.
template <typename Map>
std::string map_chars(std::string_view s, Map map)
{
    std::string out;
    out.reserve(s.size());
    std::size_t pos = 0;
    while (pos < s.size()) {
        const std::size_t start = pos;
        const char32_t c = utf8_next(s, pos);
        const char32_t m = map(c);
        if (m == c)
            out.append(s.substr(start, pos - start));  // keeps malformed bytes as they were
        else
            utf8_append(out, m);
    }
    return out;
}

// NUL counts as blank, so TRIM also drops trailing zero bytes.
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\0'; }

// Counts the characters that start before byte_pos, which must not exceed s.size(); a position
// inside a multibyte character counts that character whole.
std::size_t byte_to_char_pos(std::string_view s, std::size_t byte_pos)
{
    std::size_t pos = 0;
    std::size_t n = 0;
    while (pos < byte_pos) {
        if (static_cast<unsigned char>(s[pos]) < 0x80)
            ++pos;
        else
            utf8_next(s, pos);
        ++n;
    }
    return n;
}

// The decimal digits of |n| rounded half away from zero to dec decimals (dec may be
// negative), as an integer part and a fraction of exactly max(dec, 0) digits. The
// number is first taken to 15 significant digits, the precision a double holds, so
// that 2.675 rounds as the decimal 2.675 it was written as.
struct Decimal {
    bool negative = false;
    std::string int_part;   // at least "0"
    std::string frac_part;  // max(dec, 0) digits
};

// For n = 2.675 and dec 2: buf is "2.67500000000000e+00", digits "267500000000000", point 1, keep
// 3. digits[3] is '5', so it rounds up to "268", giving int part "2" and fraction "68".
Decimal to_decimal(double n, int dec)
{
    Decimal r;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(n));
    // buf: d.dddddddddddddde[+-]XX
    std::string digits;
    digits += buf[0];
    digits.append(buf + 2, 14);
    // One digit, the point and 14 digits fill bytes 0–15 and 'e' is byte 16, so the signed
    // exponent starts at byte 17.
    const int exponent = std::atoi(buf + 17);
    int point = exponent + 1;  // digits before the decimal point
    if (n == 0.0) {
        digits = "0";
        point = 1;
    }
    const int keep = point + dec;  // significant digits kept
    // When keep is negative the number lies below half of the last kept place: 0.0004 at dec 2 has
    // point -3 and keep -1, so it becomes 0.
    if (keep < 0) {
        digits = "0";
        point = 1;
    } else if (keep < static_cast<int>(digits.size())) {
        const bool up = digits[keep] >= '5';
        digits.resize(keep);
        // At keep 0 only the carry can survive: 0.006 at dec 2 has point -2. '6' rounds up, digits
        // empties, a '1' is inserted and point becomes -1. The zero padding below then turns it
        // into 0.01.
        if (up) {
            int i = keep - 1;
            while (i >= 0 && digits[i] == '9') {
                digits[i] = '0';
                --i;
            }
            if (i >= 0) {
                ++digits[i];
            } else {
                digits.insert(digits.begin(), '1');
                ++point;
            }
        }
        // keep 0 without rounding up, as 0.004 at dec 2, leaves no digits, so the result is zero.
        if (digits.empty()) {
            digits = "0";
            point = 1;
        }
    }
    // Place the point: pad with zeros on either side as needed.
    if (point <= 0) {
        // -point + 1 zeros bring the first digit to its place after a leading "0": digits "1" with
        // point -1 becomes "001" with point 1.
        digits.insert(0, static_cast<std::size_t>(-point) + 1, '0');
        point = 1;
    }
    // Large numbers get zeros up to the point, as 1.5e20 at dec 0, whose 15 digits fall short of
    // its 21.
    if (static_cast<int>(digits.size()) < point)
        digits.append(point - digits.size(), '0');
    r.int_part = digits.substr(0, point);
    r.frac_part = digits.substr(point);
    const std::size_t want = dec > 0 ? static_cast<std::size_t>(dec) : 0;
    if (r.frac_part.size() < want)
        r.frac_part.append(want - r.frac_part.size(), '0');
    r.frac_part.resize(want);
    const std::size_t nz = r.int_part.find_first_not_of('0');
    r.int_part = nz == std::string::npos ? "0" : r.int_part.substr(nz);
    // A result that rounds to all zeros carries no sign, so -0.001 at dec 2 prints as 0.00.
    const bool all_zero = r.int_part == "0" && r.frac_part.find_first_not_of('0') == std::string::npos;
    r.negative = n < 0 && !all_zero;
    return r;
}

// |n| rounded half away from zero to dec (0 to 4) decimals, as a whole number of
// 10^-dec: for a number whose scaled value stays under 10^11 and lies clearly off a half,
// where the 15 significant digits of to_decimal round to the same digits. false otherwise.
constexpr double kScale[] = {1, 10, 100, 1000, 10000};
// Refuses dec outside 0–4, scaled values of 1e11 and more, NaN, and values within 1e-3 of a half.
// 2.675 * 100 is 267.4999…, close to a half, so it goes to to_decimal and becomes 268. 1.234 at
// dec 2 gives 123.4, so v is 123.
bool scaled_rounding(double n, int dec, long long& v)
{
    if (dec < 0 || dec > 4)
        return false;
    const double scaled = std::fabs(n) * kScale[dec];
    const double below = std::floor(scaled);
    if (!(scaled < 1e11) || std::fabs(scaled - below - 0.5) <= 1e-3)
        return false;
    v = static_cast<long long>(below) + (scaled - below > 0.5 ? 1 : 0);
    return true;
}

std::string fixed_text(double n, int dec)
{
    // The fraction is written right to left, so its leading zeros appear: v 1205 at dec 2 gives
    // "12" and f 5 gives "05". The sign is dropped when v is 0.
    if (long long v = 0; scaled_rounding(n, dec, v)) {
        const long long unit = static_cast<long long>(kScale[dec]);
        char buf[32];
        char* p = buf;
        if (n < 0 && v != 0)
            *p++ = '-';
        p = std::to_chars(p, buf + sizeof buf, v / unit).ptr;
        if (dec > 0) {
            *p++ = '.';
            char* const end = p + dec;
            long long f = v % unit;
            for (char* q = end; q > p; f /= 10)
                *--q = static_cast<char>('0' + f % 10);
            p = end;
        }
        return std::string(buf, static_cast<std::size_t>(p - buf));
    }
    const Decimal d = to_decimal(n, dec);
    std::string s = d.negative ? "-" : "";
    s += d.int_part;
    if (dec > 0)
        s += "." + d.frac_part;
    return s;
}

// fixed_text of a whole number under 10^15: its integer digits, the decimals zeros.
std::string whole_text(double n, int dec)
{
    const long long v = static_cast<long long>(n);
    char buf[24];
    const char* end = std::to_chars(buf, buf + sizeof buf, v < 0 ? -v : v).ptr;
    std::string s;
    s.reserve(static_cast<std::size_t>(end - buf + dec + 2));
    if (v < 0)
        s += '-';
    s.append(buf, static_cast<std::size_t>(end - buf));
    if (dec > 0) {
        s += '.';
        s.append(static_cast<std::size_t>(dec), '0');
    }
    return s;
}

} // namespace

// Counts characters, not bytes.
std::size_t LEN(std::string_view s) { return byte_to_char_pos(s, s.size()); }

// Cuts to the first n characters or fills on the right up to n.
std::string PADR(std::string_view s, std::size_t n, char32_t fill)
{
    std::size_t missing = n;
    const std::size_t end = advance_chars(s, 0, missing);
    std::string out;
    out.reserve(end + missing);
    out.append(s.substr(0, end));
    append_fill(out, fill, missing);
    return out;
}

// A text of n characters or more keeps its last n: PADL("abcdef", 4) gives "cdef".
std::string PADL(std::string_view s, std::size_t n, char32_t fill)
{
    const std::size_t len = LEN(s);
    if (len >= n)
        return char_slice(s, len - n, n);
    return repeat_char(fill, n - len) + std::string(s);
}

// A longer text keeps its first n characters. An odd fill puts the extra character on the right:
// "ab" to width 5 gets 1 fill on the left and 2 on the right.
std::string PADC(std::string_view s, std::size_t n, char32_t fill)
{
    const std::size_t len = LEN(s);
    if (len >= n)
        return char_slice(s, 0, n);
    const std::size_t left = (n - len) / 2;
    return repeat_char(fill, left) + std::string(s) + repeat_char(fill, n - len - left);
}

std::string LEFT(std::string_view s, long n)
{
    return n <= 0 ? std::string() : char_slice(s, 0, static_cast<std::size_t>(n));
}

std::string RIGHT(std::string_view s, long n)
{
    if (n <= 0)
        return std::string();
    const std::size_t len = LEN(s);
    const std::size_t count = static_cast<std::size_t>(n) > len ? len : static_cast<std::size_t>(n);
    return char_slice(s, len - count, count);
}

// start 0 counts as 1 and a negative count takes the rest. "abcdef" with start -2 becomes start 5,
// giving "ef"; a start past the end gives "".
std::string SUBSTR(std::string_view s, long start, long count)
{
    const long len = static_cast<long>(LEN(s));
    if (start < 0)
        start = len + start + 1;  // a negative start counts from the end
    if (start <= 0)
        start = 1;
    if (start > len)
        return std::string();
    if (count < 0)
        count = len;
    return char_slice(s, static_cast<std::size_t>(start - 1), static_cast<std::size_t>(count));
}

// Searches bytes and returns the hit's 1-based character position, or 0 when absent or when needle
// is empty.
std::size_t AT(std::string_view needle, std::string_view hay)
{
    if (needle.empty())
        return 0;
    const std::size_t p = hay.find(needle);
    return p == std::string_view::npos ? 0 : byte_to_char_pos(hay, p) + 1;
}

std::size_t RAT(std::string_view needle, std::string_view hay)
{
    if (needle.empty())
        return 0;
    const std::size_t p = hay.rfind(needle);
    return p == std::string_view::npos ? 0 : byte_to_char_pos(hay, p) + 1;
}

bool CONTAINS(std::string_view needle, std::string_view hay)
{
    // As AT: an empty text is contained nowhere.
    return !needle.empty() && hay.find(needle) != std::string_view::npos;
}

// Blanks are single ASCII bytes and UTF-8 continuation bytes are never below 0x80, so trimming
// never splits a character.
std::string TRIM(std::string_view s)
{
    std::size_t end = s.size();
    while (end > 0 && is_blank(s[end - 1]))
        --end;
    return std::string(s.substr(0, end));
}

std::string LTRIM(std::string_view s)
{
    std::size_t start = 0;
    while (start < s.size() && is_blank(s[start]))
        ++start;
    return std::string(s.substr(start));
}

std::string ALLTRIM(std::string_view s) { return LTRIM(TRIM(s)); }

std::string UPPER(std::string_view s) { return map_chars(s, to_upper); }

// upper must already be upper case. Pure ASCII is compared byte by byte; the first non-ASCII byte
// falls back to a full UPPER of s.
bool upper_equals(std::string_view s, std::string_view upper)
{
    if (s.size() != upper.size())
        return false;   // UPPER keeps every character's byte length
    for (std::size_t i = 0; i < s.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 0x80)
            return UPPER(s) == upper;
        const char u = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : static_cast<char>(c);
        if (u != upper[i])
            return false;
    }
    return true;
}
std::string LOWER(std::string_view s) { return map_chars(s, to_lower); }

// n of 0 or less gives "".
std::string REPLICATE(std::string_view s, long n)
{
    std::string out;
    for (long i = 0; i < n; ++i)
        out += s;
    return out;
}

std::string SPACE(long n) { return n <= 0 ? std::string() : std::string(static_cast<std::size_t>(n), ' '); }

// Replaces non-overlapping hits from left to right, resuming after each one: "aaa" with "aa" has a
// single hit. An empty from returns s unchanged.
std::string STRTRAN(std::string_view s, std::string_view from, std::string_view to)
{
    if (from.empty())
        return std::string(s);
    std::string out;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t hit = s.find(from, pos);
        if (hit == std::string_view::npos)
            break;
        out.append(s.substr(pos, hit - pos));
        out.append(to);
        pos = hit + from.size();
    }
    out.append(s.substr(pos));
    return out;
}

// CR, LF and CRLF each end a line, and empty lines between terminators are kept. A final
// terminator adds no empty line: "a\r\n\r\nb\n" gives "a", "", "b".
std::vector<std::string> SPLIT_LINES(std::string_view s)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < s.size()) {
        if (s[i] == '\r' || s[i] == '\n') {
            lines.emplace_back(s.substr(start, i - start));
            i += (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ? 2 : 1;
            start = i;
        } else {
            ++i;
        }
    }
    if (start < s.size())
        lines.emplace_back(s.substr(start));
    return lines;
}

// Whole numbers get width 10 with no decimals; others get width 13 with 2 decimals.
std::string STR(double n)
{
    if (n == std::floor(n))
        return STR(n, 10, 0);
    return STR(n, 13, 2);
}

// Right-aligned in len columns. A text longer than len, or a non-finite n, gives len stars:
// STR(1234.5, 6, 2) is "1234.50", 7 long, so it gives "******".
std::string STR(double n, int len, int dec)
{
    if (len <= 0)
        return std::string();
    if (dec < 0)
        dec = 0;
    if (!std::isfinite(n))
        return std::string(static_cast<std::size_t>(len), '*');
    // Whole numbers, the usual case, are put down from their integer directly.
    const std::string text = n == std::floor(n) && std::fabs(n) < 1e15 ? whole_text(n, dec) : fixed_text(n, dec);
    if (static_cast<int>(text.size()) > len)
        return std::string(static_cast<std::size_t>(len), '*');
    return std::string(static_cast<std::size_t>(len) - text.size(), ' ') + text;
}

// Every blank and the minus become '0', then a minus is put back in front: STR(-5, 5, 0) "   -5"
// becomes "00005", then "-0005".
std::string STRZERO(double n, int len, int dec)
{
    std::string s = STR(n, len, dec);
    if (!s.empty() && s[0] == '*')
        return s;
    const bool negative = s.find('-') != std::string::npos;
    for (char& c : s)
        if (c == ' ' || c == '-')
            c = '0';
    if (negative)
        s[0] = '-';
    return s;
}

// Reads leading blanks, a sign, digits and an optional point with digits, then stops at any other
// character, exponents included. "  -12.5kg" gives -12.5; with no digit at all it gives 0.
double VAL(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    std::string number;
    if (i < s.size() && (s[i] == '-' || s[i] == '+'))
        number += s[i++];
    bool digits = false;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
        number += s[i++];
        digits = true;
    }
    if (i < s.size() && s[i] == '.') {
        number += s[i++];
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
            number += s[i++];
            digits = true;
        }
    }
    return digits ? std::strtod(number.c_str(), nullptr) : 0.0;
}

double ROUND(double n, int dec)
{
    if (!std::isfinite(n))
        return n;
    // The whole number of 10^-dec divided once is the double nearest the decimal, as the
    // digits read back would give.
    if (long long v = 0; scaled_rounding(n, dec, v)) {
        const double r = static_cast<double>(v) / kScale[dec];
        return n < 0 && v != 0 ? -r : r;
    }
    // Values the integer path refuses are rounded as text by fixed_text and read back.
    return std::strtod(fixed_text(n, dec).c_str(), nullptr);
}

std::string TRANSFORM(double n, std::string_view picture)
{
    // Digit places are '9' and '#'; ',' shows only between digits; one '.' splits off
    // the decimals; any other character is copied.
    if (!std::isfinite(n))
        return std::string(picture.size(), '*');
    // dec counts the digit places after the first '.'.
    const std::size_t point = picture.find('.');
    int dec = 0;
    if (point != std::string_view::npos)
        for (std::size_t i = point + 1; i < picture.size(); ++i)
            if (picture[i] == '9' || picture[i] == '#')
                ++dec;
    const Decimal d = to_decimal(n, dec);
    std::string out(picture);
    const std::string stars(picture.size(), '*');

    // Decimals, left to right.
    if (point != std::string_view::npos) {
        std::size_t k = 0;
        for (std::size_t i = point + 1; i < out.size(); ++i)
            if (out[i] == '9' || out[i] == '#')
                out[i] = d.frac_part[k++];
    }
    // Integer digits, right to left.
    const std::size_t int_end = point == std::string_view::npos ? out.size() : point;
    // A zero integer part with decimals places no integer digits. A digit place just before the
    // point then gets a single '0': 0.5 in "99.99" becomes "  .50", then " 0.50".
    const bool fraction_only = d.int_part == "0" && dec > 0;
    std::string digits = fraction_only ? std::string() : d.int_part;
    long next = static_cast<long>(digits.size()) - 1;
    long first_digit_pos = -1;
    for (long i = static_cast<long>(int_end) - 1; i >= 0; --i) {
        char& c = out[static_cast<std::size_t>(i)];
        if (c == '9' || c == '#') {
            if (next >= 0) {
                c = digits[static_cast<std::size_t>(next--)];
                first_digit_pos = i;
            } else {
                c = ' ';
            }
        } else if (c == ',') {
            // A comma with no digits left to its left turns blank: 12 in "9,999" gives "   12",
            // while 1234 gives "1,234".
            if (next < 0)
                c = ' ';
        }
    }
    // Integer digits left over mean the number does not fit, so the whole picture becomes stars.
    if (next >= 0)
        return stars;
    if (fraction_only && point != std::string_view::npos && point > 0 &&
        (picture[point - 1] == '9' || picture[point - 1] == '#')) {
        out[point - 1] = '0';
        first_digit_pos = static_cast<long>(point) - 1;
    }
    // The minus goes just left of the first digit and needs a blank there: -5 in "99" gives "-5",
    // while -12 in "99" has no room and gives "**".
    if (d.negative) {
        const long sign_pos = (first_digit_pos < 0 ? static_cast<long>(int_end) : first_digit_pos) - 1;
        if (sign_pos < 0 || out[static_cast<std::size_t>(sign_pos)] != ' ')
            return stars;
        out[static_cast<std::size_t>(sign_pos)] = '-';
    }
    return out;
}

// Compares bytes, so texts that differ only in case or trailing blanks are unequal.
bool EQ_EXACT(std::string_view a, std::string_view b) { return a == b; }

// True when a starts with b; an empty b matches anything.
bool EQ_PREFIX(std::string_view a, std::string_view b)
{
    return a.substr(0, b.size()) == b;
}

} // namespace rt
