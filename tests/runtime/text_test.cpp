/*
 * Tests the runtime's text and number helpers: lengths, cuts, searches and case changes count
 * UTF-8 characters rather than bytes, and STR, STRZERO, ROUND, VAL and TRANSFORM format and read
 * numbers. Rounding is pinned as half away from zero on the decimal digits as written, checked
 * both by fixed tables and by a seeded generator against a reference worked out in integers. A
 * last test feeds random bytes to show that malformed UTF-8 still gives lengths and cuts that add
 * up.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "runtime/codepage.h"
#include "runtime/text.h"

namespace {

TEST(Text, LengthsAndCutsCountCharacters)
{
    const std::string s = "ŽICA ČELIČNA";   // 12 characters, 15 bytes
    EXPECT_EQ(rt::LEN(s), 12u);
    EXPECT_EQ(rt::LEN(""), 0u);
    EXPECT_EQ(rt::PADR(s, 14), "ŽICA ČELIČNA  ");
    EXPECT_EQ(rt::PADR(s, 6), "ŽICA Č");
    EXPECT_EQ(rt::PADL("đ", 3), "  đ");
    // PADL cuts as well as pads, keeping the rightmost characters, so 3 of the 12 gives ČNA.
    EXPECT_EQ(rt::PADL(s, 3), "ČNA");
    EXPECT_EQ(rt::PADC("ab", 6, U'*'), "**ab**");
    EXPECT_EQ(rt::PADR("x", 3, U'č'), "xčč");
    EXPECT_EQ(rt::LEFT(s, 1), "Ž");
    EXPECT_EQ(rt::LEFT(s, 0), "");
    EXPECT_EQ(rt::LEFT(s, 50), s);
    EXPECT_EQ(rt::RIGHT(s, 3), "ČNA");
    EXPECT_EQ(rt::RIGHT(s, -1), "");
    EXPECT_EQ(rt::RIGHT("ab", 5), "ab");
    EXPECT_EQ(rt::SUBSTR(s, 6, 3), "ČEL");
    EXPECT_EQ(rt::SUBSTR(s, 6), "ČELIČNA");
    // A start past the 12 characters gives an empty result rather than an error.
    EXPECT_EQ(rt::SUBSTR(s, 13), "");
    // A start of 0 acts as 1, and a negative start counts back from the end, so -3 gives the last
    // three characters.
    EXPECT_EQ(rt::SUBSTR(s, 0, 2), "ŽI");
    EXPECT_EQ(rt::SUBSTR(s, -3), "ČNA");
    EXPECT_EQ(rt::SUBSTR(s, 11, 10), "NA");
    EXPECT_EQ(rt::REPLICATE("š-", 3), "š-š-š-");
    EXPECT_EQ(rt::REPLICATE("x", 0), "");
    EXPECT_EQ(rt::SPACE(3), "   ");
    EXPECT_EQ(rt::SPACE(-1), "");
}

TEST(Text, SearchCountsCharacterPositions)
{
    // Positions are 1-based and counted in characters: the first Č is the sixth character though
    // it starts at the seventh byte.
    EXPECT_EQ(rt::AT("Č", "ŽICA ČELIČNA"), 6u);
    EXPECT_EQ(rt::RAT("Č", "ŽICA ČELIČNA"), 10u);
    EXPECT_EQ(rt::AT("X", "ŽICA"), 0u);
    // An empty needle is found nowhere, both here and in CONTAINS, and STRTRAN leaves the text as
    // it is for it.
    EXPECT_EQ(rt::AT("", "ŽICA"), 0u);
    EXPECT_TRUE(rt::CONTAINS("ELI", "ŽICA ČELIČNA"));
    EXPECT_FALSE(rt::CONTAINS("eli", "ŽICA ČELIČNA"));
    EXPECT_FALSE(rt::CONTAINS("", "ŽICA"));
    EXPECT_EQ(rt::STRTRAN("a|b||c", "|", " "), "a b  c");
    EXPECT_EQ(rt::STRTRAN("abc", "", "x"), "abc");
}

TEST(Text, Trims)
{
    // TRIM strips only trailing spaces, as LTRIM strips only leading ones.
    EXPECT_EQ(rt::TRIM("  ab  "), "  ab");
    EXPECT_EQ(rt::LTRIM("  ab  "), "ab  ");
    EXPECT_EQ(rt::ALLTRIM("  ab  "), "ab");
    EXPECT_EQ(rt::ALLTRIM("   "), "");
    EXPECT_EQ(rt::ALLTRIM("KUPON1    "), "KUPON1");
}

TEST(Text, UpperAndLowerCaseOfSerbianAndOtherLatinLetters)
{
    struct Case {
        const char* lower;
        const char* upper;
    };
    const Case cases[] = {
        {"šđčćž", "ŠĐČĆŽ"},
        {"žica čelična", "ŽICA ČELIČNA"},
        {"abc xyz 123", "ABC XYZ 123"},
        {"áéíóúýäöüôâîçë", "ÁÉÍÓÚÝÄÖÜÔÂÎÇË"},   // Latin-1 letters of code page 1250
        {"ąęłńśźżőűůřťďňľĺŕăşţ", "ĄĘŁŃŚŹŻŐŰŮŘŤĎŇĽĹŔĂŞŢ"},  // Latin-2 letters
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lower);
        EXPECT_EQ(rt::UPPER(c.lower), c.upper);
        EXPECT_EQ(rt::LOWER(c.upper), c.lower);
    }
    EXPECT_EQ(rt::UPPER("ß×÷"), "ß×÷");   // no upper-case form: unchanged
    // A Cyrillic letter is left unchanged by UPPER.
    EXPECT_EQ(rt::UPPER("Ђ"), "Ђ");
}

TEST(Text, ExactAndPrefixComparison)
{
    EXPECT_TRUE(rt::EQ_EXACT("ABC", "ABC"));
    // EQ_EXACT compares whole strings, so a trailing space counts; EQ_PREFIX asks only that the
    // first start with the second, so an empty second matches.
    EXPECT_FALSE(rt::EQ_EXACT("ABC ", "ABC"));
    EXPECT_FALSE(rt::EQ_EXACT("ABCD", "ABC"));
    EXPECT_TRUE(rt::EQ_PREFIX("ABCD", "ABC"));
    EXPECT_TRUE(rt::EQ_PREFIX("ABC", ""));
    EXPECT_FALSE(rt::EQ_PREFIX("AB", "ABC"));
    EXPECT_FALSE(rt::EQ_PREFIX("ABD", "ABC"));
}

TEST(Text, SplitLines)
{
    using V = std::vector<std::string>;
    EXPECT_EQ(rt::SPLIT_LINES("a\r\nb\nc\rd"), (V{"a", "b", "c", "d"}));
    // A final line break adds no empty last line while an inner blank line stays, and a lone line
    // break gives one empty line.
    EXPECT_EQ(rt::SPLIT_LINES("a\r\n\r\nb\r\n"), (V{"a", "", "b"}));
    EXPECT_EQ(rt::SPLIT_LINES("\n"), (V{""}));
    EXPECT_EQ(rt::SPLIT_LINES(""), V{});
    EXPECT_EQ(rt::SPLIT_LINES("šđ"), V{"šđ"});
}

struct StrCase {
    double n;
    int len, dec;
    const char* expected;
};

// Lets gtest name a failing parameter as the STR call it stands for instead of dumping its bytes.
void PrintTo(const StrCase& c, std::ostream* os) { *os << "STR(" << c.n << "," << c.len << "," << c.dec << ")"; }

class StrTest : public ::testing::TestWithParam<StrCase> {};

TEST_P(StrTest, FormatsRightAligned)
{
    const StrCase& c = GetParam();
    EXPECT_EQ(rt::STR(c.n, c.len, c.dec), c.expected);
}

// Each case gives the number, the length, the decimals and the text wanted; a number too wide for
// the length comes out as that many stars, so 123456 in 5 gives five stars.
INSTANTIATE_TEST_SUITE_P(Numbers, StrTest, ::testing::Values(
    StrCase{1234.5, 10, 2, "   1234.50"},
    StrCase{3, 1, 0, "3"},
    StrCase{7, 3, 0, "  7"},
    StrCase{-1.5, 5, 0, "   -2"},        // half away from zero
    StrCase{2.5, 3, 0, "  3"},
    StrCase{2.675, 6, 2, "  2.68"},      // decimal rounding, not the binary value 2.67499...
    StrCase{1.005, 5, 2, " 1.01"},
    StrCase{-0.001, 6, 2, "  0.00"},     // no negative zero
    StrCase{123456, 5, 0, "*****"},      // does not fit
    StrCase{-1234, 4, 0, "****"},
    StrCase{99.995, 6, 2, "100.00"},     // the carry reaches a new digit
    StrCase{99.995, 5, 2, "*****"},
    StrCase{0.5, 4, 0, "   1"},
    StrCase{1e15, 18, 2, "******************"},
    StrCase{-12, 6, 2, "-12.00"},        // whole numbers, put down from their integer
    StrCase{-0.0, 4, 1, " 0.0"},
    StrCase{0, 1, 0, "0"},
    StrCase{-5, 2, 0, "-5"},
    StrCase{-5, 1, 0, "*"},
    StrCase{999999999999999, 15, 0, "999999999999999"},
    StrCase{-999999999999999, 18, 1, "-999999999999999.0"},
    StrCase{4294967296, 12, 0, "  4294967296"}));

// Numbers written with one decimal more than STR and ROUND keep, rounded half away from
// zero as decimals: the digits are worked out from the written integer, not from the double.
TEST(Text, StrAndRoundRoundWrittenDecimals)
{
    // A fixed-seed xorshift generator, so every run draws the same numbers and a failure can be
    // repeated.
    std::uint64_t seed = 88172645463325252ull;
    const auto next = [&] {
        seed ^= seed << 13;
        seed ^= seed >> 7;
        seed ^= seed << 17;
        return seed;
    };
    for (int dec = 0; dec <= 5; ++dec) {
        long long unit = 1;
        for (int i = 0; i < dec; ++i)
            unit *= 10;
        for (int i = 0; i < 20000; ++i) {
            // written = k / (unit * 10), at most 15 digits in all (what a double holds)
            const int whole_digits = 1 + static_cast<int>(next() % static_cast<std::uint64_t>(14 - dec));
            const long long span = static_cast<long long>(std::pow(10.0, whole_digits)) * unit * 10;
            long long k = static_cast<long long>(next() % static_cast<std::uint64_t>(span));
            if (i % 4 == 0)
                k = k / 10 * 10 + 5;   // halves
            if (next() % 2)
                k = -k;
            const double n = static_cast<double>(k) / static_cast<double>(unit * 10);
            // q is the magnitude rounded half away from zero in units of the kept decimals: with
            // dec 2 and k = -26755 (written -26.755), q = (26755 + 5) / 10 = 2676, so want is
            // -26.76.
            const long long q = ((k < 0 ? -k : k) + 5) / 10;
            std::string frac = std::to_string(q % unit);
            // Left-pads the fraction with zeros to dec digits: q % unit = 5 with dec 3 becomes
            // 005.
            frac.insert(0, static_cast<std::size_t>(dec) - std::min<std::size_t>(frac.size(), dec), '0');
            // A minus sign is written only when the rounded value is not zero, so k = -4 with dec
            // 2 (written -0.004) gives 0.00.
            const std::string want =
                (k < 0 && q != 0 ? "-" : "") + std::to_string(q / unit) + (dec > 0 ? "." + frac : "");
            ASSERT_EQ(rt::ALLTRIM(rt::STR(n, 30, dec)), want) << k << " / 10^" << dec + 1;
            const double rounded = rt::ROUND(n, dec);
            ASSERT_EQ(rounded, std::strtod(want.c_str(), nullptr)) << k << " / 10^" << dec + 1;
            // ROUND must carry the sign too: a negative result has its sign bit set, and a
            // negative number rounded to zero must come back as plus zero.
            ASSERT_EQ(std::signbit(rounded), want[0] == '-') << k << " / 10^" << dec + 1;
        }
    }
}

TEST(Text, StrWithoutLengthAndStrzero)
{
    // With no length a whole number gets ten characters, and 1.5 gets thirteen with two decimals.
    EXPECT_EQ(rt::STR(5), "         5");
    EXPECT_EQ(rt::STR(-12), "       -12");
    EXPECT_EQ(rt::STR(1.5), "         1.50");
    EXPECT_EQ(rt::STRZERO(5, 3), "005");
    EXPECT_EQ(rt::STRZERO(531, 5), "00531");
    // STRZERO puts the minus before the zeros and counts it in the length; a number too wide still
    // gives stars.
    EXPECT_EQ(rt::STRZERO(-5, 4), "-005");
    EXPECT_EQ(rt::STRZERO(1.5, 6, 2), "001.50");
    EXPECT_EQ(rt::STRZERO(1234, 3), "***");
}

TEST(Text, RoundHalfAwayFromZero)
{
    struct Case {
        double n;
        int dec;
        double expected;
    };
    // Numbers whose double lies just below the half, such as 2.675 and 1.005, still round up; a
    // negative dec rounds to tens, hundreds and so on, so 1250 at -2 gives 1300.
    const Case cases[] = {
        {2.675, 2, 2.68}, {1.005, 2, 1.01}, {1.115, 2, 1.12}, {0.285, 2, 0.29},
        {2.5, 0, 3.0},    {-2.5, 0, -3.0},  {-1.005, 2, -1.01}, {1.004999, 2, 1.0},
        {1234.5678, -2, 1200.0}, {1250, -2, 1300.0}, {0.0, 2, 0.0}, {123456789.125, 2, 123456789.13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.n << " " << c.dec);
        EXPECT_DOUBLE_EQ(rt::ROUND(c.n, c.dec), c.expected);
    }
}

TEST(Text, ValReadsTheLeadingNumber)
{
    struct Case {
        const char* text;
        double expected;
    };
    // VAL skips leading spaces, reads a leading number and stops at the first character that
    // cannot continue it, so 1,5 gives 1 and 1.2.3 gives 1.2; text with no number gives 0.
    const Case cases[] = {
        {"  12.50", 12.5}, {"53105", 53105}, {"-3", -3}, {"+4", 4}, {"12abc", 12}, {"abc", 0},
        {"", 0},           {" .5", 0.5},      {"1.2.3", 1.2}, {"-", 0}, {"00531", 531}, {"1,5", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(rt::VAL(c.text), c.expected);
    }
}

TEST(Text, TransformWithANumericPicture)
{
    struct Case {
        double n;
        const char* picture;
        const char* expected;
    };
    // The result is as wide as the picture; commas group thousands and become spaces where no
    // digit comes before them, and a number that does not fit fills the whole width with stars.
    const Case cases[] = {
        {1234.5, "9,999,999.99", "    1,234.50"},
        {1234567.891, "9,999,999.99", "1,234,567.89"},
        {0.5, "9,999,999.99", "        0.50"},
        {-1234.5, "9,999,999.99", "   -1,234.50"},
        {12345678, "9,999,999.99", "************"},
        {-1234567, "9,999,999.99", "************"},
        {0, "999", "  0"},
        {2.675, "999999999999.99", "           2.68"},
        {12, "999", " 12"},
        // No number to show (a division by zero): stars, as STR gives them.
        {HUGE_VAL, "999.99", "******"},
        {-HUGE_VAL, "9,999", "*****"},
        {std::nan(""), "99999", "*****"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        SCOPED_TRACE(c.n);
        EXPECT_EQ(rt::TRANSFORM(c.n, c.picture), c.expected);
    }
}

} // namespace

namespace {

TEST(Text, MalformedUtf8IsCountedNotSkippedOrOverrun)
{
    // Bytes straight from a foreign file: every helper keeps its promises.
    std::mt19937 rng(1250);
    // Random strings of up to 11 bytes of any value; the seed is fixed, so a failing round can be
    // replayed by its number.
    for (int round = 0; round < 2000; ++round) {
        std::string s(rng() % 12, '\0');
        for (char& c : s)
            c = static_cast<char>(rng() % 256);
        SCOPED_TRACE(round);
        const std::size_t len = rt::LEN(s);
        EXPECT_LE(len, s.size());
        EXPECT_EQ(rt::LEN(rt::PADR(s, 7)), 7u);
        EXPECT_EQ(rt::LEN(rt::PADL(s, 7)), 7u);
        // Cutting at character 3 and taking the rest from character 4 must give back the very same
        // bytes, so no malformed byte is lost or counted twice.
        EXPECT_EQ(rt::LEFT(s, 3) + rt::SUBSTR(s, 4), s);
        EXPECT_EQ(rt::LEN(rt::UPPER(s)), len);
        // to_cp1250 gives one byte for each counted character, so LEN and the conversion agree on
        // malformed bytes.
        EXPECT_EQ(rt::to_cp1250(s).size(), len);
    }
}

} // namespace
