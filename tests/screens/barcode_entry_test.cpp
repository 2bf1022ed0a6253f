// The barcode entry dialog through the scripted backend.
#include <gtest/gtest.h>

#include "screens/barcode_entry.h"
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
    // Answering YES returns the typed thirteen digits followed by twelve spaces, 25 characters in
    // all, so the result is a fixed-width field rather than the bare code.
    EXPECT_EQ(screens::UPISI_BARCOD_13("BARKOD ARTIKLA", "Skeniraj barkod"), "0000000531054" + std::string(12, ' '));
    script().on_dialog("BARKOD ARTIKLA", [](gui::Dialog& d) {
        d.type("BARKOD", "123");
        d.press("NO");
    });
    // NO throws away the typed "123" and returns an empty string.
    EXPECT_EQ(screens::UPISI_BARCOD_13("BARKOD ARTIKLA"), "");
    script().on_dialog("BARKOD ARTIKLA", [](gui::Dialog& d) { d.close(); });
    // Closing the window without a button also returns an empty string.
    EXPECT_EQ(screens::UPISI_BARCOD_13("BARKOD ARTIKLA"), "");
    script().verify();
}

} // namespace
