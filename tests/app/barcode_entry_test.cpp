/*
 * Drives the barcode entry dialog through scripted answers and checks what UPISI_BARCOD_13 returns
 * after YES, after NO and after the dialog is closed. It then checks the boxes that show the
 * worked check-digit examples.
 */
#include <gtest/gtest.h>

#include "app/barcode_entry.h"
#include "app/barcode_examples.h"
#include "support/app_fixture.h"

namespace {

class BarcodeEntry : public app_test::DataFolderTest {};

TEST_F(BarcodeEntry, YesGivesTheTypedEntryAndNoGivesNothing)
{
    script().on_dialog("BARKOD ARTIKLA", [](gui::Dialog& d) {
        EXPECT_TRUE(d.exists("Skeniraj barkod"));
        EXPECT_TRUE(d.type("BARKOD", "0000000531054"));
        d.press("YES");
    });
    // On YES the typed 13 digits come back right-padded with 12 spaces, 25 characters in all.
    EXPECT_EQ(app::UPISI_BARCOD_13("BARKOD ARTIKLA", "Skeniraj barkod"), "0000000531054" + std::string(12, ' '));
    script().on_dialog("BARKOD ARTIKLA", [](gui::Dialog& d) {
        d.type("BARKOD", "123");
        d.press("NO");
    });
    // Called here without the second text. A value typed and then answered with NO still yields an
    // empty string, and so does closing the dialog below.
    EXPECT_EQ(app::UPISI_BARCOD_13("BARKOD ARTIKLA"), "");
    script().on_dialog("BARKOD ARTIKLA", [](gui::Dialog& d) { d.close(); });
    EXPECT_EQ(app::UPISI_BARCOD_13("BARKOD ARTIKLA"), "");
    script().verify();
}

TEST_F(BarcodeEntry, WorkedExamplesOfTheCheckDigits)
{
    app_test::make_table("A.DBF", app_test::parse_structure("ROBS_ C 5 0"), {{std::string("53105")}});
    rt::UseOptions opt;
    ASSERT_TRUE(rt::USE("A", opt));
    app::TEST_BARCOD13_KONTROLNIBROJ();
    ASSERT_EQ(script().boxes().size(), 1u);
    EXPECT_EQ(script().boxes()[0].title, "EAN-13 Linearni Barkod");
    EXPECT_EQ(script().boxes()[0].lines.at(2), "a zatim pun barcod sa 13 cifri : 0000000531054");
    // For 53105 padded to twelve digits, the odd places sum to 3 and the even places to 11. That
    // gives 3 + 3*11 = 36, so the check digit is 10 - 6 = 4.
    EXPECT_EQ(script().boxes()[0].lines.at(3), "čija Kontrolna cifra je broj   : 4");

    script().answer_text("*", "1234567");
    app::TEST_BARCOD8_KONTROLNIBROJ();
    EXPECT_EQ(script().boxes().back().title, "EAN-8 Linearni Barkod");
    EXPECT_EQ(script().boxes().back().lines.at(1), "Kreiran barcod sa 8 cifri: 12345670");
}

} // namespace
