#pragma once
// The xBase text helpers. Strings are UTF-8 and every length, position and width
// counts characters, not bytes. Positions are 1-based as in the original.
#include <string>
#include <string_view>
#include <vector>

namespace rt {

std::size_t LEN(std::string_view s);
std::string PADR(std::string_view s, std::size_t n, char32_t fill = U' ');
std::string PADL(std::string_view s, std::size_t n, char32_t fill = U' ');
std::string PADC(std::string_view s, std::size_t n, char32_t fill = U' ');
std::string LEFT(std::string_view s, long n);
std::string RIGHT(std::string_view s, long n);
std::string SUBSTR(std::string_view s, long start, long count = -1);  // start 1-based; -1: to the end
std::size_t AT(std::string_view needle, std::string_view hay);       // 0 when absent
std::size_t RAT(std::string_view needle, std::string_view hay);
bool CONTAINS(std::string_view needle, std::string_view hay);        // the "$" operator; "" -> false
std::string ALLTRIM(std::string_view s);
std::string TRIM(std::string_view s);   // right trim (RTRIM)
std::string LTRIM(std::string_view s);
std::string UPPER(std::string_view s);  // Serbian letters too: š->Š, č->Č, ć->Ć, đ->Đ, ž->Ž
// UPPER(s) == upper, without making UPPER(s) for plain ASCII text.
bool upper_equals(std::string_view s, std::string_view upper);
std::string LOWER(std::string_view s);
std::string REPLICATE(std::string_view s, long n);
std::string SPACE(long n);
std::string STRTRAN(std::string_view s, std::string_view from, std::string_view to);
// The lines of a text: a line ends at CR LF, LF or CR; a break at the very end adds no
// empty line; empty lines between breaks are kept.
std::vector<std::string> SPLIT_LINES(std::string_view s);

// Numbers. STR without a length uses 10; with decimals given the number is rounded
// half away from zero; a number that does not fit gives a row of "*".
std::string STR(double n);
std::string STR(double n, int len, int dec = 0);
std::string STRZERO(double n, int len, int dec = 0);
double VAL(std::string_view s);          // leading blanks skipped, leading number read, "abc" -> 0
double ROUND(double n, int dec);         // half away from zero
std::string TRANSFORM(double n, std::string_view picture);  // "9,999,999.99" -> "    1,234.50"

// Comparison: EXACT is "==", PREFIX is the original's "=" with exact off (the
// left side equals the right side cut to the right side's length).
bool EQ_EXACT(std::string_view a, std::string_view b);
bool EQ_PREFIX(std::string_view a, std::string_view b);

} // namespace rt
