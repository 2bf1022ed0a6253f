/*
 * Checks the EAN-13 and EAN-8 digits made from an article code. The code is trimmed, left-padded
 * with zeros to the body length and given a check digit; each EAN-13 result is also checked by
 * app_test::ean13_valid.
 */
#include <gtest/gtest.h>

#include "app/barcode_digits.h"
#include "support/app_fixture.h"

namespace {

TEST(BarcodeDigits, Ean13OfACode)
{
    const struct { const char* code; const char* barcode; } cases[] = {
        {"53105", "0000000531054"},
        {"10001", "0000000100014"},
        {"00111", "0000000001113"},
        {"00023", "0000000000239"},
        {"00001", "0000000000017"},
        {"", "0000000000000"},
        {"  53105  ", "0000000531054"},          // spaces around the code are ignored
        {"123456789012", "1234567890128"},       // twelve digits are their own body
        {"1234567890123", "0000000000093"},      // over twelve characters
        {"ŠIFRA-PREDUGA", "0000000000093"},      // counted in characters, not bytes
    };
    for (const auto& c : cases) {
        EXPECT_EQ(app::BARCOD13_KONTROLNIBROJ(c.code), c.barcode) << c.code;
        EXPECT_EQ(app::BARCOD(c.code), c.barcode) << c.code;
        EXPECT_TRUE(app_test::ean13_valid(c.barcode)) << c.barcode;
    }
}

TEST(BarcodeDigits, ALetterCountsZeroAndStaysInTheBody)
{
    // A letter adds zero to the sum but stays in place. The 7 weighs 3, giving 21, so the check
    // digit is 9.
    EXPECT_EQ(app::BARCOD13_KONTROLNIBROJ("R7"), "0000000000R7" + std::string("9"));
}

TEST(BarcodeDigits, Ean8OfACode)
{
    // Weights 3,1 from the left: 3+2+9+4+15+6+21 = 60, so the check digit is 0. "55" pads to
    // 0000055: 5+15 = 20, also 0.
    EXPECT_EQ(app::BARCOD8_KONTROLNIBROJ("1234567"), "12345670");
    EXPECT_EQ(app::BARCOD8_KONTROLNIBROJ("55"), "00000550");
    EXPECT_EQ(app::BARCOD8_KONTROLNIBROJ("12345678"), "00000093");
}

} // namespace
