// The send and receive dialogs: a check-list button that shows and acts only for a
// reachable computer, transfer buttons that always run, the title button's text.
#include <gtest/gtest.h>

#include "transfer/transfer_dialog.h"
#include "transfer_fixture.h"

namespace {

using transfer::proc;

// Each test gets the scratch program folder, settings path and passwords that TransferTest sets up
// before it runs.
class TransferDialog : public transfer_test::TransferTest {};

TEST_F(TransferDialog, OnlyAReachableComputerOpensItsCheckList)
{
    // Only computer 3 gets a folder and data folders, so R1 and R10 count as unreachable and their
    // check-list buttons show an empty caption.
    configure({3});
    make_folders({3});
    // One row per dialog: the function that opens it, its title, the transfer button's caption
    // before the computer number, the expected count of check-list captions, and the text the
    // title button shows.
    const struct {
        void (*open)();
        const char* title;
        const char* button;
        std::size_t items;
        const char* explanation;
    } dialogs[] = {
        {transfer::KUPON_PRENOS_SLANJE, "Slanje podataka u KUPON računare", "Slanje u Kupon računar  R", 9,
         "Slanje podataka iz OFFICE-KUPON računara u PRODUCTION-KUPON računare"},
        {transfer::KUPON_PRENOS_PRIJEM, "Prijem podataka iz KUPON računara", "Prijem iz Kupon računara  R", 6,
         "Prijem podataka u OFFICE-KUPON računar iz PRODUCTION-KUPON računara"},
    };
    for (const auto& dialog : dialogs) {
        std::size_t shown = 0;
        script().on_dialog(dialog.title, [&](gui::Dialog& d) {
            EXPECT_EQ(d.caption("oListaR3"), "R3");
            EXPECT_EQ(d.caption("oListaR1"), "");
            EXPECT_EQ(d.caption("oListaR10"), "");
            EXPECT_TRUE(d.exists(std::string(dialog.button) + "10"));
            // With no folder for R1, pressing its check-list button must open no "Šta se šalje"
            // dialog, so `shown` stays untouched until R3 is pressed.
            d.press("oListaR1");                              // opens nothing
            d.press(std::string(dialog.button) + "3");        // nothing ticked: no box
            d.press("oListaR3");
            // The first letter of the title tells the send dialog from the receive dialog, and so
            // picks that dialog's title button.
            d.press(dialog.title[0] == 'S' ? "SLANJE U KUPON RAČUNARE" : "PRIJEM IZ KUPON RAČUNARA");
            // Key 27 (Esc) closes the dialog, which lets `dialog.open()` return.
            d.key(27);
        });
        script().on_dialog("Šta se šalje", [&](gui::Dialog& d) {
            shown = d.captions().size();
            d.close();
        });
        // Counting from here proves the title button's explanation is the only box, so the presses
        // of R1 and of transfer button 3 showed none.
        const std::size_t before = script().boxes().size();
        dialog.open();
        EXPECT_EQ(shown, dialog.items);
        ASSERT_EQ(script().boxes().size(), before + 1);
        EXPECT_EQ(script().boxes().back().kind, gui::BoxKind::ReadOnlyText);
        EXPECT_EQ(script().boxes().back().title, "");
        EXPECT_EQ(script().boxes().back().text(), dialog.explanation);
    }
}

// A transfer button of a computer whose folder, or the office computer's, is not set
// says what is missing and where it is set, and copies nothing.
TEST_F(TransferDialog, AComputerWithoutAFolderSaysWhatIsMissingAndWhereToSetIt)
{
    const struct {
        const char* what;
        std::string ini;   // section FOLDER as stored
        const char* said;
    } cases[] = {
        {"computer", "", "Za Kupon računar R1 nije zadat folder.\nZadaje se na glavnom ekranu: \"Podesi slanje i prijem podataka\",\ndugme \"Podaci u Kupon računaru  R1\"."},
        {"office", "[FOLDER]\r\nR1_folder=\\\\R1\\KUPON\r\n", "Nije zadat folder centralnog office računara."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty ini means R1 has no folder, while the other case stores R1's folder but leaves
        // out office_folder.
        if (c.ini.empty())
            configure({3});
        else
            write(settings(), c.ini);
        make_folders({3});
        script().on_dialog("Slanje podataka u KUPON računare", [&](gui::Dialog& d) {
            d.press("Slanje u Kupon računar  R1");
            d.key(27);
        });
        const std::size_t before = script().boxes().size();
        transfer::KUPON_PRENOS_SLANJE();
        ASSERT_EQ(script().boxes().size(), before + 1);
        EXPECT_EQ(script().boxes().back().kind, gui::BoxKind::Error);
        EXPECT_EQ(script().boxes().back().title, "NIJE ZADAT FOLDER");
        // A substring match is used, so the check holds if the box says more than `c.said`.
        EXPECT_NE(script().boxes().back().text().find(c.said), std::string::npos) << script().boxes().back().text();
    }
}

} // namespace
