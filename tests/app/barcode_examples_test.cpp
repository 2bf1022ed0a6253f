// The worked examples of the EAN-13 and EAN-8 check digits, shown in boxes.
#include <gtest/gtest.h>

#include "app/barcode_examples.h"
#include "support/app_fixture.h"

namespace {

class BarcodeExamples : public app_test::DataFolderTest {};

TEST_F(BarcodeExamples, WorkedExamplesOfTheCheckDigits)
{
    // A one-row table A with ROBS_ holding 53105 is made and opened, because the EAN-13 example
    // reads its article code from the current table.
    app_test::make_table("A.DBF", app_test::parse_structure("ROBS_ C 5 0"), {{std::string("53105")}});
    rt::UseOptions opt;
    ASSERT_TRUE(rt::USE("A", opt));
    app::TEST_BARCOD13_KONTROLNIBROJ();
    ASSERT_EQ(script().boxes().size(), 1u);
    EXPECT_EQ(script().boxes()[0].title, "EAN-13 Linearni Barkod");
    EXPECT_EQ(script().boxes()[0].lines.at(2), "a zatim pun barcod sa 13 cifri : 0000000531054");
    EXPECT_EQ(script().boxes()[0].lines.at(3), "čija Kontrolna cifra je broj   : 4");

    script().answer_text("*", "1234567");
    app::TEST_BARCOD8_KONTROLNIBROJ();
    EXPECT_EQ(script().boxes().back().title, "EAN-8 Linearni Barkod");
    // For 1234567 the weights 3,1,3,1,3,1,3 give 3+2+9+4+15+6+21 = 60. That is a multiple of ten,
    // so the check digit is 0.
    EXPECT_EQ(script().boxes().back().lines.at(1), "Kreiran barcod sa 8 cifri: 12345670");
}

} // namespace
