// The card's frame: refusals, the duplicate mark, the one-field-at-a-time switch, the
// header, toolbar and hot key, the window title and the layout of the field rows.
#include <gtest/gtest.h>

#include "card_fixture.h"
#include <algorithm>
#include <cmath>
#include <fstream>

#include "platform/gui/keys.h"
#include "shifts/ticket_kinds.h"
#include "shifts/ticket_record.h"
#include "ticketcard/field_rows.h"

namespace {

using card_test::CardTest;

TEST_F(CardTest, DeletedTicketIsRefusedWithoutAWindowAndLeftUntouched)
{
    // A ticket marked deleted: FLAG_ set, INIT_ "*" and the deletion text in MAT_NAME_.
    open_scratch({ticket_test::ticket("S", "T1", 2,
                                      {{"FLAG_", true},
                                       {"INIT_", std::string("*")},
                                       {"MAT_NAME_", std::string("*** OBRISANO 10.03.2025  09:00:00")}})});
    EXPECT_FALSE(ticketcard::KUPON1_("S"));
    EXPECT_TRUE(script().dialogs().empty());
    // The single STOP box quotes MAT_NAME_ verbatim, and INIT_ still reading "*" shows that the
    // refused ticket was not written.
    ASSERT_EQ(box_texts().size(), 1u);
    EXPECT_EQ(box_texts()[0], "STOP|Ne može se editovati obrisani kupon\n*** OBRISANO 10.03.2025  09:00:00\n");
    EXPECT_EQ(rad1_text("INIT_"), "*");
}

TEST_F(CardTest, EmptyScratchListGivesFalseWithoutAWindow)
{
    open_scratch({});
    EXPECT_FALSE(ticketcard::KUPON1_("S"));
    EXPECT_TRUE(script().dialogs().empty());
    // An empty scratch list gives exactly one error box and opens no dialog.
    EXPECT_EQ(boxes(gui::BoxKind::Error).size(), 1u);
}

TEST_F(CardTest, OpeningClearsTheDuplicateMarkOnlyAndTheWindowIsTitledByKind)
{
    EXPECT_TRUE(card("Z", [](gui::Dialog&) {}, {{"INIT_", std::string("*")}}));
    // INIT_ "*" is cleared when the card opens, while INIT_ "X" further down stays as it was: only
    // "*" is treated as the duplicate mark.
    EXPECT_EQ(rad1_text("INIT_"), "");
    EXPECT_EQ(title, "LOC | Z A S T O J  M A Š I N E  -  V R E M E  S T A J A N J A  M A Š I N E");
    // All areas are closed and a fresh KUPON0.DBF is made before a second card is opened in the
    // same test.
    rt::DBCLOSEALL();

    app_test::make_table("KUPON0.DBF", app::KUPON_STRUCTURE());
    EXPECT_TRUE(card("S", [](gui::Dialog&) {}, {{"INIT_", std::string("X")}}));
    EXPECT_EQ(rad1_text("INIT_"), "X");
    EXPECT_EQ(title, "LOC | R E P R O M A T E R I J A L -  U L A Z  N A  M A Š I N U");
}

TEST(CardTitles, EveryKindHasItsTitleAndOtherLettersNone)
{
    std::vector<std::string> titles;
    // The titles follow the order of TICKET_KINDS.
    for (const shifts::TicketKind& k : shifts::TICKET_KINDS)
        titles.push_back(ticketcard::kind_title(k.code));
    EXPECT_EQ(titles, (std::vector<std::string>{
                          "R E P R O M A T E R I J A L -  U L A Z  N A  M A Š I N U",
                          "P O T R O Š N I  M A T E R I J A L  -  U T R O Š A K  N A  M A Š I N I",
                          "Z A S T O J  M A Š I N E  -  V R E M E  S T A J A N J A  M A Š I N E",
                          "P O L U P R O I Z V O D  -  I Z L A Z  SA  M A Š I N E",
                          "G O T O V  P R O I Z V O D  -  I Z L A Z  SA  M A Š I N E"}));
    // Unknown letters, the empty code and "S " with a trailing space all get an empty title.
    for (const char* other : {"B", "E", "", "S "})
        EXPECT_EQ(ticketcard::kind_title(other), "") << '"' << other << '"';
}

// The contrast ratio of two RGB colours of the pack (relative luminance as the
// accessibility guidelines define it), 1 to 21.
double contrast(gui::Color a, gui::Color b)
{
    // A gui::Color holds red in its low byte, green in the next and blue in bits 16 to 23,
    // weighted 0.2126, 0.7152 and 0.0722.
    const auto luminance = [](gui::Color c) {
        const auto channel = [](int v) {
            const double x = v / 255.0;
            // Channels up to 0.03928 are linear; brighter ones go through the 2.4 power curve.
            return x <= 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(static_cast<int>(c & 0xFF)) + 0.7152 * channel(static_cast<int>((c >> 8) & 0xFF))
               + 0.0722 * channel(static_cast<int>((c >> 16) & 0xFF));
    };
    const double la = luminance(a), lb = luminance(b);
    // Worked case: white against black gives luminances 1 and 0, so the ratio is (1 + 0.05) / (0 +
    // 0.05) = 21, the top of the range.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The order line's magenta must keep at least 4.5 against both greys.
TEST(CardColours, TheWorkOrderLineReadsOnTheWindowsGrey)
{
    // The grey of a window without a colour of its own, and the lightest grey of the card.
    for (gui::Color grey : {gui::rgb(239, 239, 239), gui::rgb(228, 228, 228)})
        EXPECT_GE(contrast(ticketcard::kOrderMagenta, grey), 4.5);
}

TEST_F(CardTest, OneFieldAtATimeIsOpenForTyping)
{
    // All nine fields start closed. Pressing a row's button opens its field and closes the field
    // opened before it.
    card("S", [&](gui::Dialog& d) {
        for (const char* id : {"GET_MAT_BAR_", "GET_MAT_NAME_", "GET_MAT_QTU_", "GET_MAT_QTO_", "GET_MAT_DATE_",
                               "GET_MAT_TIME_", "GET_SEF_SME_", "GET_RAD_NIK_", "GET_MAT_ID_"})
            EXPECT_FALSE(d.enabled(id)) << id;
        d.press("R E P R O  M A T E R I J A L;PRIMLJEN-UTROŠEN-PREOSTAO;VREME (sat:min:sec)");
        EXPECT_TRUE(d.enabled("GET_MAT_TIME_"));
        d.press("R E P R O  M A T E R I J A L;PRIMLJEN - ULAZ NA MAŠINU;KOLIČINA");
        EXPECT_FALSE(d.enabled("GET_MAT_TIME_"));
        EXPECT_TRUE(d.enabled("GET_MAT_QTU_"));
        EXPECT_FALSE(d.enabled("GET_MAT_QTO_"));
        // The typed 12.5 is read back from MAT_QTU_ after EXIT.
        EXPECT_TRUE(d.type("GET_MAT_QTU_", "12.5"));
        // The open field turns red, the closed ones stay grey.
        EXPECT_EQ(d.colors("GET_MAT_QTU_"), (gui::ColorPair{ticketcard::kFieldBlue, gui::rgb(223, 78, 31)}));
        EXPECT_EQ(d.colors("GET_MAT_QTO_"), (gui::ColorPair{ticketcard::kFieldBlue, gui::rgb(228, 228, 228)}));
        // Both read at arm's length.
        for (const char* id : {"GET_MAT_QTU_", "GET_MAT_QTO_"})
            EXPECT_GE(contrast(d.colors(id).fg, d.colors(id).bg), 4.5) << id;
        d.press("R E P R O  M A T E R I J A L;ULAZ NA MAŠINU;BARKOD REPROMATERIJALA");
        EXPECT_TRUE(d.enabled("GET_MAT_BAR_"));
        EXPECT_TRUE(d.enabled("GET_MAT_NAME_"));
        EXPECT_FALSE(d.enabled("GET_MAT_ID_"));
        EXPECT_FALSE(d.enabled("GET_MAT_QTU_"));
        d.press("Š E F  S M E N E;IME ILI;BARKOD LICA");
        EXPECT_TRUE(d.enabled("GET_SEF_SME_"));
        EXPECT_TRUE(d.enabled("GET_SEF_NAME_"));
        EXPECT_FALSE(d.enabled("GET_MAT_BAR_"));
        // Typing into a field that is not open throws ScriptError rather than being silently
        // ignored.
        EXPECT_THROW(d.type("GET_RAD_NIK_", "7"), gui::ScriptError);
    });
    EXPECT_EQ(rt::as_number(rad1("MAT_QTU_")), 12.5);
    const auto& calls = script().calls();
    // Each row button moves the focus to the field it opens, and the script keeps those focus
    // calls.
    for (const char* focus : {"focus GET_MAT_TIME_", "focus GET_MAT_QTU_", "focus GET_MAT_BAR_", "focus GET_SEF_SME_"})
        EXPECT_NE(std::find(calls.begin(), calls.end(), focus), calls.end()) << focus;
    // The card was left with the shift chief's row open: the next card starts with all closed.
    rt::DBCLOSEALL();
    app_test::make_table("KUPON0.DBF", app::KUPON_STRUCTURE());
    // The second card proves that the open row is not carried over from one card to the next.
    card("S", [](gui::Dialog& d) { EXPECT_FALSE(d.enabled("GET_SEF_SME_")); });
}

TEST_F(CardTest, HeaderShowsTheTicketAndFollowsTheOrderChange)
{
    card("S", [&](gui::Dialog& d) {
        EXPECT_TRUE(d.exists("R A D N A  M A Š I N A "));
        EXPECT_EQ(d.caption("SMENA"), "SMENA(1) 10.03.2025");
        const auto captions = d.captions();
        EXPECT_NE(std::find(captions.begin(), captions.end(), "Oznaka : M1        "), captions.end());
        // Header captions are padded with PADR, the name to 48 characters and the order to 30, so
        // the comparisons include the trailing spaces.
        EXPECT_NE(std::find(captions.begin(), captions.end(), "Naziv  : " + rt::PADR("PRESA", 48)), captions.end());
        EXPECT_NE(std::find(captions.begin(), captions.end(), "Nalog  : " + rt::PADR("RN-15", 30)), captions.end());
        // The replaced order-change entry writes RN-99, and the header caption must show it
        // without reopening the card.
        d.press("PROMENI;NALOG;KUPONA");
        const auto after = d.captions();
        EXPECT_NE(std::find(after.begin(), after.end(), "Nalog  : " + rt::PADR("RN-99", 30)), after.end());
        // The TASTATURA button and the Tab key both reach the TASTATURA entry, hence the two
        // entries in `calls`.
        d.press("TASTATURA");
        d.key(gui::K_TAB);
    });
    EXPECT_EQ(calls, (std::vector<std::string>{"PROMENA_NALOGA_U_KUPONU 1", "TASTATURA", "TASTATURA"}));
}

TEST_F(CardTest, ArticlePickerButtonShowsOnlyWithTheMarkerFile)
{
    // Without the marker file the picker button with id "3" stays hidden.
    card("S", [&](gui::Dialog& d) { EXPECT_TRUE(d.hidden("3", 1)); });
    rt::DBCLOSEALL();
    // An empty file named sifarnik in the program directory is enough to show the button.
    std::ofstream(program_ / "sifarnik");
    app_test::make_table("KUPON0.DBF", app::KUPON_STRUCTURE());
    card("S", [&](gui::Dialog& d) {
        EXPECT_FALSE(d.hidden("3", 1));
        // With `picked` unset, the picker changes nothing and the name still reads "S T1".
        d.press("3", 1);   // nothing picked
        EXPECT_EQ(rt::ALLTRIM(d.text("GET_MAT_NAME_")), "S T1");
        picked = [] {
            rt::FIELDPUT("MAT_ID_", std::string("10001"));
            rt::FIELDPUT("MAT_NAME_", std::string("ŽICA 5,5"));
            return true;
        };
        // Now `picked` writes MAT_ID_ and MAT_NAME_ and returns true, and the card's fields show
        // the new values.
        d.press("3", 1);
        EXPECT_EQ(rt::ALLTRIM(d.text("GET_MAT_NAME_")), "ŽICA 5,5");
        EXPECT_EQ(rt::ALLTRIM(d.text("GET_MAT_ID_")), "10001");
    });
    EXPECT_EQ(calls, (std::vector<std::string>{"ARTIKLI_SIFARNIK", "ARTIKLI_SIFARNIK"}));
}

// Row and column of the field rows for each kind; the crew rows stand in the second
// column below the kind's right-hand rows.
TEST_F(CardTest, FieldRowsStandWhereTheLayoutPutsThem)
{
    // Rows can be fractional, so they are compared with a tolerance rather than exactly.
    struct Place {
        const char* id;
        double row, col;
    };
    const std::vector<std::pair<std::string, std::vector<Place>>> kinds = {
        {"S", {{"GET_MAT_BAR_", 6.4, 49}, {"GET_MAT_NAME_", 10.9, 0}, {"GET_MAT_QTU_", 12.8, 49},
               {"GET_MAT_QTO_", 19.2, 49}, {"GET_MAT_DATE_", 0, 145.5}, {"GET_MAT_TIME_", 6.4, 145.5},
               {"GET_SEF_SME_", 12.8, 145.5}, {"GET_SEF_NAME_", 17.3, 145.5}, {"GET_RAD_NIK_", 19.2, 145.5},
               {"GET_RAD_NAME_", 23.7, 145.5}, {"oMsgBox", 25.4, 0}, {"oToolBar", 27.6, 0}}},
        {"Z", {{"GET_MAT_BAR_", 6.4, 49}, {"GET_MAT_DATE_", 12.8, 49}, {"GET_MAT_TIME_", 19.2, 49},
               {"GET_MAT_DATO_", 0, 145.5}, {"GET_MAT_TIMO_", 6.4, 145.5}, {"GET_SEF_SME_", 12.8, 145.5},
               {"GET_RAD_NIK_", 19.2, 145.5}}},
        {"X", {{"GET_SEF_SME_", 6.4, 49}, {"GET_RAD_NIK_", 12.8, 49}, {"oMsgBox", 19, 0}, {"oToolBar", 21.2, 0}}},
    };
    // Each kind gets a fresh KUPON0.DBF, so one card's ticket does not carry into the next.
    for (const auto& [kind, places] : kinds) {
        SCOPED_TRACE(kind);
        rt::DBCLOSEALL();
        app_test::make_table("KUPON0.DBF", app::KUPON_STRUCTURE());
        card(kind, [&](gui::Dialog& d) {
            for (const Place& p : places) {
                const gui::Element& e = element(d, p.id);
                EXPECT_NEAR(e.row, p.row, 1e-9) << p.id;
                EXPECT_NEAR(e.col, p.col, 1e-9) << p.id;
            }
            // Every button of the card is at least three text rows high (touch).
            for (const gui::Element& e : *d.state().list) {
                // The SMENA button is the only one exempt from the three-row minimum.
                if (e.kind == gui::DCPUSHBUTTONXP && e.id != "SMENA") {
                    EXPECT_GE(e.height, 3) << e.caption();
                }
            }
        });
    }
    // The last card was of kind "X", which has no title, so only the "LOC | " prefix is left.
    EXPECT_EQ(title, "LOC | ");
}

TEST_F(CardTest, ClosingByTheWindowStillCommitsAndGivesTheCallersAreaBack)
{
    // A ticket of kind M is opened, with a second area OTHER on KUPON1.DBF, and RAD1 is selected
    // before the card runs.
    open_scratch({ticket_test::ticket("M", "T1", 2)});
    rt::UseOptions opt;
    opt.alias = "OTHER";
    ASSERT_TRUE(rt::USE("KUPON1.DBF", opt));
    rt::SELECT("RAD1");
    script().on_dialog("LOC | *", [](gui::Dialog& d) {
        d.press("P O T R O Š N I  M A T E R I J A L;ULAZ NA MAŠINU;KOLIČINA");
        d.type("GET_MAT_QTU_", "3");
        // The card is closed by its window and not by EXIT, yet the typed quantity must still be
        // saved.
        d.close();
    });
    EXPECT_TRUE(ticketcard::KUPON1_("M"));
    // The area selected before the call is selected again afterwards.
    EXPECT_EQ(rt::ALIAS(), "RAD1");
    rt::SELECT("RAD1");
    // RAD1 is closed before KUPON0.DBF is read back as rows from the file.
    rt::DBCLOSEAREA();
    const auto rows = app_test::read_rows("KUPON0.DBF");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rt::as_number(rows[0][shifts::tf::MAT_QTU_]), 3.0);
}

} // namespace
