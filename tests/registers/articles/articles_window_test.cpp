// The articles register window on the demo articles, driven through the scripted backend.
#include <gtest/gtest.h>

#include <array>

#include "app/barcode_digits.h"
#include "registers/articles/articles_fixture.h"
#include "platform/gui/keys.h"
#include "registers/articles/articles_window.h"
#include "support/busy_budget.h"

namespace {

namespace fs = std::filesystem;
using articles_test::DemoArticles;
using registers::articles::ARTIKLI___BROWSER;

class ArticlesWindow : public DemoArticles {};

// Column 0 of row_texts is the mark, 2 the code, 3 the name and 4 the barcode. Both helpers trim
// the padding.
std::string code_of(gui::Dialog& d) { return rt::ALLTRIM(d.row_texts()[2]); }
std::string name_of(gui::Dialog& d) { return rt::ALLTRIM(d.row_texts()[3]); }

// The title carries the whole register's count with a blank before the parenthesis. Rows start in
// name order, and EXIT still returns the current row's fields with picked false.
TEST_F(ArticlesWindow, ShowsTheArticlesByNameWithTheCountInTheTitle)
{
    script().on_dialog("LISTA ARTIKALA ZA KUPONE  (22 )", [](gui::Dialog& d) {
        EXPECT_EQ(d.row_count(), 22);
        EXPECT_EQ(d.current_row(), 1);
        EXPECT_EQ(name_of(d), "DŽAK OW20 50x72x14");
        EXPECT_EQ(d.row_texts()[0], "a");   // the demo articles are marked
        EXPECT_EQ(d.caption("oBrowse"), "");
        EXPECT_TRUE(d.exists("PREUZMI"));
        d.row(2);
        EXPECT_EQ(name_of(d), "FOLIJA STREČ MAŠINSKA");
        d.press("EXIT");
    });
    const auto pick = ARTIKLI___BROWSER(true);
    ASSERT_TRUE(pick.has_value());
    EXPECT_FALSE(pick->picked);
    EXPECT_EQ(rt::ALLTRIM(pick->ROBN_), "FOLIJA STREČ MAŠINSKA");   // the row it stood on
    EXPECT_FALSE(rt::USED("SIFARNIK1"));
    script().verify();
}

// Row, column, width and height of the first element with this caption (or object name).
std::array<double, 4> place(gui::Dialog& d, const std::string& name)
{
    // Linear scan over the dialog's elements, where the first id or caption match wins. A miss
    // records a test failure and returns all zeros, so the comparison that follows fails too.
    for (const gui::Element& e : *d.state().list)
        if (e.id == name || e.caption() == name)
            return {e.row, e.col, e.width, e.height};
    ADD_FAILURE() << name;
    return {};
}

TEST_F(ArticlesWindow, LayoutOfTheWindowAndTheCard)
{
    script().on_dialog("LISTA ARTIKALA*", [](gui::Dialog& d) {
        using P = std::array<double, 4>;
        EXPECT_EQ(place(d, "LISTA ARTIKALA"), (P{0, 2, 0, 0}));
        EXPECT_EQ(place(d, "PREUZMI"), (P{0, 73, 12, 2.2}));
        EXPECT_EQ(place(d, "oBrowBox"), (P{2.2, 2, 85, 14.8}));
        EXPECT_EQ(place(d, "oBrowse"), (P{.1, .5, 84, 13.8}));
        EXPECT_EQ(place(d, "oToolBar"), (P{17, 2, 85, 3}));
        // The button takes one seventh of the 85-column list box. The comparison is exact, so the
        // window must compute the width as the same double.
        EXPECT_EQ(place(d, "MAGACIN"), (P{0, 0, 85.0 / 7, 3}));
        EXPECT_EQ(place(d, "oMsgBox"), (P{21, 2, 85, 2}));
        std::vector<int> keys;
        for (const gui::Element& e : *d.state().list)
            if (e.kind == gui::DCHOTKEY)
                keys.push_back(e.key);
        // The hotkeys must be registered in this order, which is not the numeric order of the
        // keys: F3 and F6 come after F9.
        EXPECT_EQ(keys, (std::vector<int>{gui::K_F1, gui::K_F2, gui::K_F8, gui::K_F9, gui::K_F3, gui::K_F6, gui::K_ESC}));
        // IZMENI opens the card, which the KARTICA ARTIKLA handler below answers. Only then does
        // control return here for EXIT.
        d.press("IZMENI");
        d.press("EXIT");
    });
    script().on_dialog("KARTICA ARTIKLA", [](gui::Dialog& d) {
        std::vector<double> rows;
        for (const gui::Element& e : *d.state().list)
            rows.push_back(e.row);
        // Each caption a quarter row down its row, at its field's head.
        EXPECT_EQ(rows, (std::vector<double>{1.25, 2, 3.75, 4.5, 6.25, 7, 8.75, 9.5, 11.25, 12, 13.75, 14.5, 16.25, 17,
                                             18.75, 19.5, 21.25, 22, 24, 24}));
        EXPECT_EQ(place(d, "Exit"), (std::array<double, 4>{24, 43, 8, 3}));
        d.press("Exit");
    });
    ARTIKLI___BROWSER(true);
    script().verify();
}

TEST_F(ArticlesWindow, ChoosingARowPicksItInBothUses)
{
    // Register mode (true) and picker mode (false) must behave the same when a row is chosen or
    // ESC is pressed.
    for (bool registar : {true, false}) {
        SCOPED_TRACE(registar);
        script().on_dialog("LISTA ARTIKALA*", [](gui::Dialog& d) {
            d.row(3);
            d.choose();
        });
        auto pick = ARTIKLI___BROWSER(registar);
        ASSERT_TRUE(pick && pick->picked);
        EXPECT_EQ(rt::ALLTRIM(pick->ROBN_), "FOLIJA ZELENA PE");
        EXPECT_EQ(pick->ROBS_, "56513");
        // ROBK_ holds the 13-digit barcode padded with 12 blanks, 25 characters in all. MERA_
        // keeps its width of three, so "KG" comes back as "KG ".
        EXPECT_EQ(pick->ROBK_, app::BARCOD13_KONTROLNIBROJ("56513") + std::string(12, ' '));
        EXPECT_EQ(pick->MERA_, "KG ");
        // ESC still yields a result, only with picked false; nullopt is reserved for a table that
        // cannot be opened.
        script().on_dialog("LISTA ARTIKALA*", [](gui::Dialog& d) { d.key(gui::K_ESC); });
        pick = ARTIKLI___BROWSER(registar);
        ASSERT_TRUE(pick);
        EXPECT_FALSE(pick->picked);
    }
    script().verify();
}

TEST_F(ArticlesWindow, AnEmptyRegisterPicksNothing)
{
    // With the file gone, opening the register creates it empty. The title then reads "(0 )", and
    // PREUZMI on the empty view picks nothing.
    rt::FERASE("SP_ROBE.DBF");
    script().on_dialog("LISTA ARTIKALA ZA KUPONE  (0 )", [](gui::Dialog& d) {
        EXPECT_EQ(d.row_count(), 0);
        d.press("PREUZMI");
    });
    const auto pick = ARTIKLI___BROWSER(false);
    ASSERT_TRUE(pick);
    EXPECT_FALSE(pick->picked);
    EXPECT_EQ(rt::ALLTRIM(pick->ROBS_), "");
    EXPECT_TRUE(rt::FILE_EXISTS("SP_ROBE.DBF"));   // created by the opening
    script().verify();
}

TEST_F(ArticlesWindow, AHeldTableGivesTwoNoticesAndNoResult)
{
    const test_support::BusyBudget budget("200");
    // The table is held exclusively in another alias, so the window cannot open it. It shows two
    // boxes, opens no dialog and returns nullopt.
    ASSERT_TRUE(rt::USE("SP_ROBE", {.alias = "HELD", .shared = false}));
    // Area 5 is selected so the test can check that the browser hands the caller's work area back
    // unchanged.
    rt::SELECT(5);
    const auto pick = ARTIKLI___BROWSER(true);
    EXPECT_FALSE(pick.has_value());
    EXPECT_EQ(rt::SELECT(), 5);
    ASSERT_EQ(script().boxes().size(), 2u);
    EXPECT_EQ(script().boxes()[0].lines[0], "LISTA ARTIKALA");
    EXPECT_EQ(script().boxes()[1].lines[0], "LISTA ARTIKALA NEDOSTUPNA");
    EXPECT_TRUE(script().dialogs().empty());
}

// The register window opens shared beside another program that reads the register (a ticket
// card's look-up, another terminal's window), and leaves it to that program while it stands.
TEST_F(ArticlesWindow, TheWindowOpensBesideAnotherProgramReadingTheRegister)
{
    // A shared hold does not block the window. Inside it, a third shared open with the code index
    // must also succeed.
    ASSERT_TRUE(rt::USE("SP_ROBE", {.alias = "HELD", .shared = true}));
    rt::SELECT(5);
    script().on_dialog("LISTA ARTIKALA*", [](gui::Dialog& d) {
        EXPECT_EQ(d.row_count(), 22);
        rt::AreaKeeper keep;
        EXPECT_TRUE(rt::USE("SP_ROBE", {.alias = "LOOKUP", .shared = true}));
        EXPECT_TRUE(rt::SET_INDEX({"SP_ROBES"}));
        rt::DBCLOSEAREA();
        d.press("EXIT");
    });
    const auto pick = ARTIKLI___BROWSER(true);
    ASSERT_TRUE(pick.has_value());
    EXPECT_FALSE(pick->picked);
    EXPECT_EQ(rt::SELECT(), 5);
    EXPECT_TRUE(script().boxes().empty());
}

TEST_F(ArticlesWindow, AdministratorButtonsFollowTheMode)
{
    // Without the administrator flag, the editing buttons are disabled, while the filter, the pick
    // and the second NAZIV (the name search) stay enabled.
    app::proc().program.admin = false;
    script().on_dialog("LISTA ARTIKALA*", [](gui::Dialog& d) {
        for (const char* b : {"DODAJ", "IZMENI", "OBRIŠI"})
            EXPECT_FALSE(d.enabled(b)) << b;
        EXPECT_TRUE(d.enabled("MAGACIN"));
        EXPECT_TRUE(d.enabled("PREUZMI"));
        EXPECT_TRUE(d.enabled("NAZIV", 2));
        // The cursor starts on DŽAK, code 56502, so F2 clears that row's "a". The field check
        // after the run shows the change was written.
        d.key(gui::K_F2);                            // the marks work in every mode
        EXPECT_EQ(d.row_texts()[0], "");
        d.press("EXIT");
    });
    ARTIKLI___BROWSER(true);
    EXPECT_EQ(field_of("56502", "ZNAK_"), "");
    script().verify();
}

TEST_F(ArticlesWindow, AddedRowIsCountedAndEditedOnTheCard)
{
    script().on_dialog("LISTA ARTIKALA*", [](gui::Dialog& d) {
        // DODAJ appends a placeholder row of five and twenty dots, and the count in the title
        // rises from 22 to 23 at once.
        d.press("DODAJ");
        EXPECT_EQ(d.title(), "LISTA ARTIKALA ZA KUPONE  (23 )");
        EXPECT_EQ(code_of(d), ".....");
        EXPECT_EQ(name_of(d), "....................");
        // The card handler runs during this press, so the row already shows what was typed there
        // when the press returns.
        d.press("IZMENI");
        EXPECT_EQ(code_of(d), "99999");
        EXPECT_EQ(rt::ALLTRIM(d.row_texts()[4]), "1234567890123");
        d.press("EXIT");
    });
    script().on_dialog("KARTICA ARTIKLA", [](gui::Dialog& d) {
        EXPECT_TRUE(d.type("GET_ROBS_", "99999"));
        EXPECT_TRUE(d.type("GET_ROBN_", "NOVI ARTIKAL"));
        d.type("GET_ROBK_", "12A45");                 // digits only
        EXPECT_EQ(d.text("GET_ROBK_").find('A'), std::string::npos);
        EXPECT_TRUE(d.type("GET_ROBK_", "1234567890123"));
        EXPECT_TRUE(d.type("GET_MERA_", "XYZ"));     // stored as typed
        EXPECT_TRUE(d.type("GET_FLAG_", "Q"));
        // ESC closes the card, yet the field checks below show the typed values were stored. MAGS_
        // stays empty.
        d.key(gui::K_ESC);
    });
    ARTIKLI___BROWSER(true);
    EXPECT_EQ(field_of("99999", "ROBN_"), "NOVI ARTIKAL");
    EXPECT_EQ(field_of("99999", "ROBK_"), "1234567890123");
    EXPECT_EQ(field_of("99999", "MERA_"), "XYZ");
    EXPECT_EQ(field_of("99999", "FLAG_"), "Q");
    EXPECT_EQ(field_of("99999", "MAGS_"), "");
    EXPECT_EQ(app::proc().program.style.base.aCUR, gui::Pointer::Hand);
    script().verify();
}

TEST_F(ArticlesWindow, CardAndDeleteOnAnEmptyViewDoNothing)
{
    script().answer_text("Šifra objekta", "44");   // a warehouse without articles
    script().on_dialog("LISTA ARTIKALA*", [](gui::Dialog& d) {
        d.press("MAGACIN");
        EXPECT_EQ(d.row_count(), 0);
        // Both presses are ignored on an empty view. Only one dialog is recorded and all 22 rows
        // remain.
        d.press("IZMENI");    // no card
        d.press("OBRIŠI");    // no question
        EXPECT_FALSE(d.closed());
        d.press("EXIT");
    });
    ARTIKLI___BROWSER(true);
    EXPECT_EQ(column("ROBS_").size(), 22u);
    EXPECT_EQ(script().dialogs().size(), 1u);
    script().verify();
}

TEST_F(ArticlesWindow, DeleteAsksAndRemovesOnlyOnYes)
{
    // Answers are consumed in order: the code to search for, then no to the first delete question
    // and yes to the second.
    script().answer_text("TRAŽI", "56502").answer_no("BRIŠI").answer_yes("BRIŠI");
    script().on_dialog("LISTA ARTIKALA*", [](gui::Dialog& d) {
        d.press("ŠIFRA", 2);   // record 3, in code order
        EXPECT_EQ(code_of(d), "56502");
        d.press("OBRIŠI");     // no
        EXPECT_EQ(d.row_count(), 22);
        d.press("OBRIŠI");     // yes
        EXPECT_FALSE(d.closed());
        // After the deletion the view returns to name order, with the cursor kept on row 3. The
        // boxes are the search, the two questions and OBRISANO.
        EXPECT_EQ(d.title(), "LISTA ARTIKALA ZA KUPONE  (21 )");
        EXPECT_EQ(code_of(d), "56507");   // record 3 is now the row that was record 4
        EXPECT_EQ(d.current_row(), 3);    // in name order again
        d.press("EXIT");
    });
    ARTIKLI___BROWSER(true);
    const auto codes = column("ROBS_");
    EXPECT_EQ(codes.size(), 21u);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), "56502"), 0);
    const auto boxes = box_texts();
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[1], "BRIŠI|Briši stavku iz liste:\n56502 DŽAK OW20 50x72x14       \n");
    EXPECT_EQ(boxes[3], "|OBRISANO");
    script().verify();
}

TEST_F(ArticlesWindow, AFailedReopenAfterADeletionClosesTheWindowWithNothingPicked)
{
    script().answer_yes("BRIŠI");
    script().on_dialog("LISTA ARTIKALA*", [](gui::Dialog& d) {
        // The name index can no longer be written: the reopen after the deletion fails.
        fs::remove("SP_ROBEN.NTX");
        fs::create_directory("SP_ROBEN.NTX");
        d.press("OBRIŠI");
        EXPECT_TRUE(d.closed());
    });
    rt::SELECT(7);
    const auto pick = ARTIKLI___BROWSER(false);
    ASSERT_TRUE(pick);
    EXPECT_FALSE(pick->picked);
    EXPECT_EQ(pick->ROBS_, "");
    EXPECT_EQ(rt::SELECT(), 7);
    EXPECT_FALSE(rt::USED("SIFARNIK1"));
    EXPECT_EQ(column("ROBS_").size(), 21u);   // the row itself was removed
    EXPECT_EQ(box_texts().back().substr(0, 5), "STOP|");
    script().verify();
}

// Searches match by containment within the current order. In code order, "65" first occurs in
// 56502, which is row 15: after the ten codes beginning with 1 or 2 and the four beginning with 3
// or 4.
TEST_F(ArticlesWindow, SearchesFindTheFirstContainingRowInTheirOrder)
{
    set_field("20004", "ROBN_", std::string("MAST sabc ZA LEŽAJEVE"));
    script().answer_text("TRAŽI", "abc");
    script().answer_text("TRAŽI", "65");
    script().answer_text("TRAŽI", "xyz");
    script().answer_text("TRAŽI", "");
    script().on_dialog("LISTA ARTIKALA*", [](gui::Dialog& d) {
        d.press("NAZIV", 2);
        EXPECT_EQ(name_of(d), "MAST sabc ZA LEŽAJEVE");
        d.press("ŠIFRA", 2);
        EXPECT_EQ(code_of(d), "56502");
        EXPECT_EQ(d.current_row(), 15);  // code order now
        // "xyz" matches no code, so the cursor stays where it was and a STOP box reports the text,
        // shown as XYZ.
        d.press("ŠIFRA", 2);             // a miss: back on the same row
        EXPECT_EQ(code_of(d), "56502");
        d.press("NAZIV", 2);             // empty text matches nothing
        EXPECT_EQ(code_of(d), "56502");
        d.press("EXIT");
    });
    ARTIKLI___BROWSER(true);
    std::vector<std::string> boxes;
    // Only the STOP boxes are kept: rfind with position 0 tests for the prefix.
    for (const std::string& b : box_texts())
        if (b.rfind("STOP|", 0) == 0)
            boxes.push_back(b);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], "STOP|Nema šifre koja sadrži:\nXYZ\n");
    EXPECT_EQ(boxes[1], "STOP|Nema naziva koji sadrži:\n\n");
    script().verify();
}

TEST_F(ArticlesWindow, WarehouseFilterMarksAndBarcode)
{
    set_field("20001", "MAGS_", std::string("03"));
    set_field("20002", "MAGS_", std::string(" 3"));
    set_field("20003", "MAGS_", std::string("03"));
    set_field("20003", "ROBK_", std::string("8600000000000"));
    script().answer_text("Šifra objekta", "3");
    script().answer_text("Šifra objekta", "AB");
    // F9 clears all marks first. "3" then filters on MAGS_ "03" and keeps 20001 and 20003 but not
    // the " 3" of 20002, while the title still counts all 22. F8 marks just those two rows.
    script().on_dialog("LISTA ARTIKALA*", [](gui::Dialog& d) {
        d.key(gui::K_F9);                        // every mark cleared
        d.press("MAGACIN");
        EXPECT_EQ(d.row_count(), 2);
        EXPECT_EQ(d.title(), "LISTA ARTIKALA ZA KUPONE  (22 )");
        d.key(gui::K_F8);                        // only warehouse 03
        d.row(2);
        EXPECT_EQ(code_of(d), "20003");
        // F6 replaces 8600000000000 with the code's own barcode. The digits 000000020003 weigh 2×3
        // + 3×3 = 15, which gives check digit 5 and so 0000000200035.
        d.key(gui::K_F6);
        EXPECT_EQ(rt::ALLTRIM(d.row_texts()[4]), app::BARCOD13_KONTROLNIBROJ("20003"));
        d.key(gui::K_F2);
        d.key(gui::K_F2);                        // twice: as it was
        EXPECT_EQ(d.row_texts()[0], "a");
        // An answer made of letters drops the filter, bringing back all 22 rows.
        d.press("MAGACIN");                      // letters: every warehouse
        EXPECT_EQ(d.row_count(), 22);
        d.press("EXIT");
    });
    ARTIKLI___BROWSER(true);
    const auto codes = column("ROBS_");
    const auto marks = column("ZNAK_");
    for (std::size_t i = 0; i < codes.size(); ++i)
        EXPECT_EQ(marks[i], codes[i] == "20001" || codes[i] == "20003" ? "a" : "") << codes[i];
    EXPECT_EQ(field_of("20003", "ROBK_"), "0000000200035");
    EXPECT_TRUE(app_test::ean13_valid("0000000200035"));
    script().verify();
}

TEST_F(ArticlesWindow, HelpShowsItsSeventyFiveLines)
{
    script().on_dialog("LISTA ARTIKALA*", [](gui::Dialog& d) {
        // F1 shows the same help both times. It has 76 lines: a heading added above the file's 75.
        d.key(gui::K_F1);
        d.key(gui::K_F1);
        d.press("EXIT");
    });
    ARTIKLI___BROWSER(true);
    ASSERT_EQ(script().boxes().size(), 2u);
    const gui::BoxRecord& help = script().boxes()[0];
    EXPECT_EQ(help.kind, gui::BoxKind::ReadOnlyText);
    EXPECT_EQ(help.title, "LISTA ARTIKALA");
    ASSERT_EQ(help.lines.size(), 76u);   // the heading, then the file's lines
    EXPECT_EQ(help.lines[0], "LISTA ARTIKALA I NJENA FUNKCIJA");
    EXPECT_EQ(help.lines[2], "  LISTA ARTIKALA SA KOJIMA PROGRAM RADI");
    EXPECT_EQ(help.lines[25], "  [F6] = upiši barkod automatski");
    EXPECT_EQ(help.lines[72], "            [ Preuzimanje spiska artikala iz ERP-a ]");
    EXPECT_EQ(help.text(), script().boxes()[1].text());
    script().verify();
}

} // namespace
