// The workers register window on the demo workers, through the scripted backend: the
// order, finds, add, card, delete, filters and the barcode key.
#include <gtest/gtest.h>

#include "app/barcode_digits.h"
#include "platform/gui/keys.h"
#include "registers/workers/workers_open.h"
#include "registers/workers/workers_ops.h"
#include "registers/workers/workers_window.h"
#include "registers/workers/workers_fixture.h"
#include "registers/orders/layout_probe.h"

namespace {

using registers::workers::RADNICI_BROWSER;

using WorkersWindow = workers_test::DemoWorkers;

// Column 0 of a row holds the name and column 3 the code, as in the column order checked in the
// layout test.
std::string name_of(gui::Dialog& d) { return rt::ALLTRIM(d.row_texts().at(0)); }
std::string code_of(gui::Dialog& d) { return rt::ALLTRIM(d.row_texts().at(3)); }

// The register closes its own area and the caller's RADNICI area, then reselects the caller's area
// number.
TEST_F(WorkersWindow, ListsByGroupThenNameAndClosesEverythingAtTheEnd)
{
    rt::UseOptions other;
    other.alias = "OTHER";
    ASSERT_TRUE(rt::USE("RADNICI", other));   // a table the caller had open
    // Area number selected before the call, compared after the window closes.
    const int caller = rt::SELECT();
    script().on_dialog("LISTA RADNIKA NA RADNIM MAŠINAMA", [](gui::Dialog& d) {
        EXPECT_EQ(d.row_count(), 20);
        EXPECT_EQ(d.current_row(), 1);
        EXPECT_EQ(name_of(d), "Jovanović Ana");
        EXPECT_EQ(d.row_texts().at(1), "A");
        d.row(5);
        // Š and Ž sort after the plain letters, so Živković is the last of the five group-A rows
        // and row 6 starts group B.
        EXPECT_EQ(name_of(d), "Živković Jelena");   // Š and Ž after the plain letters
        d.row(6);
        EXPECT_EQ(d.row_texts().at(1), "B");
        // Choosing a row opens no card and does not close the window.
        d.choose();                                    // opens nothing
        EXPECT_FALSE(d.closed());
        d.press("EXIT");
    });
    // With true the browser returns an engaged optional; after EXIT it holds an empty value.
    const auto result = RADNICI_BROWSER(true);
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->empty());
    EXPECT_FALSE(rt::USED("SIFARNIK1"));
    // The caller's own area on RADNICI is closed too, not only the register's SIFARNIK1.
    EXPECT_FALSE(rt::USED("OTHER"));
    EXPECT_EQ(rt::SELECT(), caller);
    script().verify();
}

TEST_F(WorkersWindow, LayoutOfTheWindowAndTheCard)
{
    using namespace layout_probe;
    using Texts = std::vector<std::string>;
    script().on_dialog("LISTA RADNIKA NA RADNIM MAŠINAMA", [](gui::Dialog& d) {
        EXPECT_EQ(place(d, "LISTA RADNIKA NA RADNIM MAŠINAMA"), (Place{0, 2, 0, 0}));
        EXPECT_EQ(place(d, "oBrowBox"), (Place{1, 2, 85, 15}));
        // The browse sits inside oBrowBox at a fractional offset, one unit narrower and shorter.
        EXPECT_EQ(place(d, "oBrowse"), (Place{.1, .5, 84, 14}));
        EXPECT_EQ(columns(d), (Texts{"PREZIME I IME RADNIKA 30", "G 1", "S 1", "ŠIFRA 5", "BARKOD 25", "KUPONI 10",
                                     "MAŠINA 1 10", "MAŠINA 2 10", "MAŠINA 3 10", "MAŠINA 4 10"}));
        EXPECT_EQ(place(d, "oToolBar1"), (Place{17, 2, 85, 3}));
        EXPECT_EQ(captions(d, gui::DCADDBUTTONXP, "oToolBar1"),
                  (Texts{"UPUTSTVO", "DODAJ", "IZMENI", "OBRIŠI", "IME", "ŠIFRA"}));
        EXPECT_DOUBLE_EQ(buttons_width(d, "oToolBar1"), 85);
        EXPECT_EQ(place(d, "oToolBar2"), (Place{20, 2, 85, 3}));
        EXPECT_EQ(captions(d, gui::DCADDBUTTONXP, "oToolBar2"), (Texts{"S", "R", "A", "B", "C", "D", "SVI", "EXIT"}));
        EXPECT_DOUBLE_EQ(buttons_width(d, "oToolBar2"), 85);
        EXPECT_EQ(place(d, "oMsgBox"), (Place{24, 2, 85, 2}));
        // Exactly these seven hot keys, in this order.
        EXPECT_EQ(hot_keys(d), (std::vector<int>{gui::K_F1, gui::K_F2, gui::K_F3, gui::K_F5, gui::K_ALT_DEL, gui::K_F6,
                                                 gui::K_ESC}));
        // IZMENI opens the card, answered by the handler below; EXIT then closes the window.
        d.press("IZMENI");
        d.press("EXIT");
    });
    script().on_dialog("KARTICA ZAPOSLENOG NA RADNOJ MAŠINI", [](gui::Dialog& d) {
        // Each caption a quarter row down its row, at its field's head.
        EXPECT_EQ(rows(d), (std::vector<double>{1.25, 2, 3.25, 4, 5.75, 6.5, 7.75, 8.5, 9.75, 10.5, 11.75, 12.5, 13.75,
                                                14.5, 16.75, 17.5, 18.75, 19.5, 20.75, 21.5, 22.75, 23.5, 25.5, 25.5}));
        // The card's Exit button sits on the same row as the last two captions.
        EXPECT_EQ(place(d, "Exit"), (Place{25.5, 43, 8, 3}));
        d.press("Exit");
    });
    RADNICI_BROWSER(false);
    script().verify();
}

// A table opened exclusively elsewhere: the open and the browser each add a notice, no dialog
// appears, and the caller's area and selection are left as they were.
TEST_F(WorkersWindow, ATableHeldAloneElsewhereGivesTwoNoticesAndNoWindow)
{
    ASSERT_TRUE(rt::USE("RADNICI", {.alias = "HELD", .shared = false}));
    const int caller = rt::SELECT();
    EXPECT_FALSE(RADNICI_BROWSER(false).has_value());
    EXPECT_EQ(box_heads(), (std::vector<std::string>{"PODACI NISU DOSTUPNI|LISTA RADNIKA NA MAŠINAMA",
                                                     "PODACI NISU DOSTUPNI|Spisak radnika nedostupan"}));
    EXPECT_TRUE(script().dialogs().empty());
    EXPECT_EQ(rt::SELECT(), caller);
    EXPECT_TRUE(rt::USED("HELD"));
}

// Answers are taken in order: name find trims and ignores case; a missing name leaves the row;
// code 012 finds 12 exactly; 112 finds nothing although it contains 12.
TEST_F(WorkersWindow, FindsByNameAndByExactCode)
{
    script().answer_text("TRAŽI", "  žIVk ");
    script().answer_text("TRAŽI", "nema");
    script().answer_text("TRAŽI", "012");
    script().answer_text("TRAŽI", "112");
    in_window([](gui::Dialog& d) {
        d.row(2);
        d.press("IME");
        EXPECT_EQ(name_of(d), "Živković Jelena");
        d.press("IME");
        EXPECT_EQ(name_of(d), "Živković Jelena");     // a miss keeps the row
        d.press("ŠIFRA", 2);
        EXPECT_EQ(code_of(d), "12");
        d.press("ŠIFRA", 2);
        EXPECT_EQ(code_of(d), "12");
    });
    // Only error boxes are kept, each as title|text.
    std::vector<std::string> errors;
    for (const gui::BoxRecord& b : script().boxes())
        if (b.kind == gui::BoxKind::Error)
            errors.push_back(b.title + "|" + b.text());
    // The missed name is echoed in upper case; the missed code as typed.
    EXPECT_EQ(errors, (std::vector<std::string>{"STOP|Nema naziva koji sadrži:\nNEMA\n",
                                                "STOP|Nema šifre koja sadrži:\n112\n"}));
}

// Five adds in turn: 12 exists (row moves to it), 12 again under the B filter, 12345 out of range,
// blanks refused with no box, 123 accepted.
TEST_F(WorkersWindow, AddTakesAFreeCodeOnlyAmongAllWorkers)
{
    script().answer_text("Šifra radnika", "12");     // exists
    script().answer_text("Šifra radnika", "12");     // exists, hidden by the group filter
    script().answer_text("Šifra radnika", "12345");  // does not fit
    script().answer_text("Šifra radnika", "   ");    // nothing
    script().answer_text("Šifra radnika", "123");
    in_window([](gui::Dialog& d) {
        d.press("DODAJ");
        // An existing code moves the row to its owner and adds nothing.
        EXPECT_EQ(code_of(d), "12");                  // the worker who has it
        d.press("B");
        EXPECT_EQ(d.row_count(), 5);
        d.press("DODAJ");
        d.press("DODAJ");
        d.press("DODAJ");
        // SVI drops the B filter, so the new row is counted among all 21.
        d.press("SVI");
        d.press("DODAJ");
        EXPECT_EQ(d.row_count(), 21);
        // The new row's group is blank, and blank sorts before A.
        EXPECT_EQ(d.current_row(), 1);               // blank group: first
        EXPECT_EQ(code_of(d), "123");
    });
    EXPECT_EQ(box_heads(), (std::vector<std::string>{"|Postoji 12", "|Postoji 12", "STOP|Šifra radnika mora biti broj od 0 do 9999"}));
    EXPECT_EQ(column("RBR_").size(), 21u);
    // Code 123 zero-padded to twelve digits with one more digit appended, the same shape as worker
    // 23's 0000000000239.
    EXPECT_EQ(field_of(123, "RBARCOD_"), "0000000001236");
    EXPECT_EQ(field_of(123, "RNAZIV_"), "");
    EXPECT_EQ(field_of(123, "G0_"), "");
}

// Group accepts only its letters, A to D in upper case; status accepts S but not r or X.
TEST_F(WorkersWindow, CardKeepsGroupAndStatusToTheirLetters)
{
    script().on_dialog("LISTA RADNIKA NA RADNIM MAŠINAMA", [](gui::Dialog& d) {
        d.row(2);   // Kovač Milan, 12
        d.press("IZMENI");
        // After the card closes the refreshed row shows the new status S.
        EXPECT_EQ(rt::ALLTRIM(d.row_texts().at(2)), "S");   // the changed row, after the refresh
        d.press("EXIT");
    });
    script().on_dialog("KARTICA ZAPOSLENOG NA RADNOJ MAŠINI", [](gui::Dialog& d) {
        EXPECT_EQ(rt::ALLTRIM(d.text("GET_RNAZIV_")), "Kovač Milan");
        for (const char* wrong : {"a", " ", "E"})
            EXPECT_FALSE(d.type("GET_G0_", wrong)) << wrong;
        EXPECT_TRUE(d.type("GET_G0_", "C"));
        for (const char* wrong : {"r", "X"})
            EXPECT_FALSE(d.type("GET_O0_", wrong)) << wrong;
        EXPECT_TRUE(d.type("GET_O0_", "S"));
        // Typing 0 changes worker 12's code to 0, so the checks below look it up as code 0.
        EXPECT_TRUE(d.type("GET_RBR_", "0"));           // the card allows any four digits
        EXPECT_TRUE(d.type("GET_MASINA2_", "NEMA-TE"));
        d.key(gui::K_ESC);
    });
    RADNICI_BROWSER(false);
    script().verify();
    EXPECT_EQ(field_of(0, "G0_"), "C");
    EXPECT_EQ(field_of(0, "O0_"), "S");
    EXPECT_EQ(field_of(0, "MASINA2_"), "NEMA-TE");
    // The barcode still holds the one made from the old code 12; changing the code does not
    // rebuild it.
    EXPECT_EQ(field_of(0, "RBARCOD_"), app::BARCOD("00012"));   // the barcode stays
    // The row is no longer locked: another area can lock it.
    ASSERT_TRUE(rt::USE("RADNICI", {.alias = "CHECK"}));
    // A second area can lock the row, so closing the card released its record lock.
    ASSERT_TRUE(rt::LOCATE([] { return rt::as_number(rt::FIELDGET("RBR_")) == 0; }));
    EXPECT_TRUE(rt::RLOCK());
    rt::DBCLOSEAREA();
}

// A letter the card refused does not stay in the row when the card is closed on it: the
// row keeps the letter it had.
TEST_F(WorkersWindow, CardClosedOnARefusedLetterKeepsTheRowsLetter)
{
    script().on_dialog("LISTA RADNIKA NA RADNIM MAŠINAMA", [](gui::Dialog& d) {
        d.row(2);   // Kovač Milan, 12: group A, operator
        d.press("IZMENI");
        d.press("EXIT");
    });
    script().on_dialog("KARTICA ZAPOSLENOG NA RADNOJ MAŠINI", [](gui::Dialog& d) {
        // Refused letters are not written: the row keeps group A and status R.
        EXPECT_FALSE(d.type("GET_G0_", "a"));
        EXPECT_FALSE(d.type("GET_O0_", "X"));
        EXPECT_TRUE(d.type("GET_MASINA1_", "NOVA"));
        d.key(gui::K_ESC);
    });
    RADNICI_BROWSER(false);
    script().verify();
    EXPECT_EQ(field_of(12, "G0_"), "A");
    EXPECT_EQ(field_of(12, "O0_"), "R");
    EXPECT_EQ(field_of(12, "MASINA1_"), "NOVA");   // an accepted value stays
}

// A row locked in another area gives one notice and no card; the filters still work afterwards.
TEST_F(WorkersWindow, CardOfALockedRowOrOfNoRowOpensNothing)
{
    rt::UseOptions other;
    other.alias = "ELSEWHERE";
    ASSERT_TRUE(rt::USE("RADNICI", other));
    ASSERT_TRUE(rt::LOCATE([] { return rt::as_number(rt::FIELDGET("RBR_")) == 1; }));
    ASSERT_TRUE(rt::RLOCK());
    in_window([](gui::Dialog& d) {
        d.press("IZMENI");                             // Jovanović Ana, 1: locked
        d.press("A");
        // The status filter replaces group A, leaving the four S workers.
        d.press("S", 2);                                  // the group filter is replaced
        EXPECT_EQ(d.row_count(), 4);
    });
    EXPECT_EQ(box_heads(), std::vector<std::string>{"PODACI NISU DOSTUPNI|TABELA RADNICI.DBF"});
    rt::SELECT("ELSEWHERE");
    rt::DBCLOSEAREA();

    // A filter that leaves no row: the card does not open (no dialog is expected).
    set_field(23, "O0_", std::string("R"));
    set_field(33, "O0_", std::string("R"));
    set_field(43, "O0_", std::string("R"));
    set_field(53, "O0_", std::string("R"));
    in_window([](gui::Dialog& d) {
        d.press("S", 2);
        EXPECT_EQ(d.row_count(), 0);
        d.press("IZMENI");
        // No question is queued for OBRIŠI, so none must be asked.
        d.press("OBRIŠI");                             // nothing to delete, no question
    });
}

TEST_F(WorkersWindow, DeleteAsksAndRemovesTheWorkerAskedAbout)
{
    // Filtered to group B, the second row is asked about twice: no, then yes.
    script().on_dialog("LISTA RADNIKA NA RADNIM MAŠINAMA", [](gui::Dialog& d) {
        d.press("B");
        d.row(2);
        const std::string name = name_of(d);
        d.press("OBRIŠI");                             // no
        EXPECT_EQ(d.row_count(), 5);                   // the filter stays
        EXPECT_EQ(name_of(d), name);
        d.press("OBRIŠI");                             // yes
        // After the delete the register reopens unfiltered: 19 rows, first row current.
        EXPECT_EQ(d.row_count(), 19);                  // reopened without a filter
        EXPECT_EQ(d.current_row(), 1);
        d.press("EXIT");
    });
    script().answer_no("BRIŠI");
    script().answer_yes("BRIŠI");
    RADNICI_BROWSER(false);
    script().verify();
    const std::string asked = script().boxes()[0].text();
    // The question shows code and name, the name padded to 50: Marić Stefan has 12 characters, so
    // 38 spaces follow.
    EXPECT_EQ(asked, "Briši stavku iz liste:\n34 Marić Stefan" + std::string(50 - 12, ' ') + "\n");
    EXPECT_EQ(field_of(34, "RNAZIV_"), "<none>");
    EXPECT_EQ(box_heads().back(), "|OBRISANO");
    EXPECT_EQ(column("RBR_").size(), 19u);
}

TEST_F(WorkersWindow, DeleteAllEmptiesTheRegisterAfterTheQuestion)
{
    // First Alt+Del is answered no and keeps all 20 rows; the second is answered yes and empties
    // the register with the window still open.
    script().answer_no("*");
    script().answer_yes("*");
    in_window([](gui::Dialog& d) {
        d.key(gui::K_ALT_DEL);
        EXPECT_EQ(d.row_count(), 20);
        d.key(gui::K_ALT_DEL);
        EXPECT_FALSE(d.closed());
        EXPECT_EQ(d.row_count(), 0);
    });
    EXPECT_TRUE(column("RBR_").empty());
}

TEST_F(WorkersWindow, OneFilterAtATime)
{
    in_window([](gui::Dialog& d) {
        // Status S leaves four rows, each checked for S in column 2.
        d.press("S", 2);
        EXPECT_EQ(d.row_count(), 4);
        for (long r = 1; r <= 4; ++r) {
            d.row(r);
            EXPECT_EQ(d.row_texts().at(2), "S");
        }
        // Group A replaces the status filter, five rows, back to row 1.
        d.press("A");                                  // replaces the status filter
        EXPECT_EQ(d.row_count(), 5);
        EXPECT_EQ(d.current_row(), 1);
        d.press("R");
        // Status R gives the 16 rows that are not S.
        EXPECT_EQ(d.row_count(), 16);
        d.press("SVI");
        EXPECT_EQ(d.row_count(), 20);
    });
}

TEST_F(WorkersWindow, BarcodeKeyMakesTheBarcodeFromTheCode)
{
    // A short barcode that F6 must overwrite.
    set_field(23, "RBARCOD_", std::string("1234"));
    in_window([](gui::Dialog& d) {
        d.row(3);                                      // Petrović Marko, 23
        ASSERT_EQ(code_of(d), "23");
        // F6 builds the barcode from code 23, and the row shows it at once.
        d.key(gui::K_F6);
        EXPECT_EQ(rt::ALLTRIM(d.row_texts().at(4)), "0000000000239");
    });
    EXPECT_EQ(field_of(23, "RBARCOD_"), "0000000000239");
}

} // namespace

namespace {

// The worker asked about was changed by another program before the delete: nothing goes.
TEST_F(WorkersWindow, DeleteLeavesARowThatChangedMeanwhile)
{
    // The register is opened without its window; going to the top makes worker 1 current, read
    // before the change below.
    ASSERT_TRUE(registers::workers::START_DBF_NTX_SIFARNIKA());
    rt::DBGOTOP();   // Jovanović Ana, read by the register
    {
        rt::AreaKeeper keep;
        // Another area renames worker 1 and commits, after the register has read the row.
        ASSERT_TRUE(rt::USE("RADNICI", {.alias = "OTHER"}));
        ASSERT_TRUE(rt::LOCATE([] { return rt::as_number(rt::FIELDGET("RBR_")) == 1; }));
        ASSERT_TRUE(rt::RLOCK());
        rt::FIELDPUT("RNAZIV_", std::string("Jovanović-Perić Ana"));
        rt::DBCOMMIT();
        rt::DBCLOSEAREA();
    }
    script().answer_yes("BRIŠI");
    // The call still returns true, but the renamed row stays, all 20 rows remain, and the only box
    // is the changed-row notice.
    EXPECT_TRUE(registers::workers::BRISI_SLOG({}));
    EXPECT_EQ(field_of(1, "RNAZIV_"), "Jovanović-Perić Ana");
    EXPECT_EQ(column("RBR_").size(), 20u);
    EXPECT_EQ(box_heads(), std::vector<std::string>{"BRIŠI|Stavka se u međuvremenu promenila:"});
}

} // namespace
