// The work-order register window, card and operations on the three demo orders.
#include <gtest/gtest.h>

#include "app/ticket_tables.h"
#include "platform/gui/keys.h"
#include "registers/orders/orders_help.h"
#include "registers/orders/orders_lists.h"
#include "registers/orders/orders_open.h"
#include "registers/orders/orders_window.h"
#include "registers/orders/layout_probe.h"
#include "registers/orders/orders_fixture.h"

namespace {

using registers::orders::NALOZI_BROWSER;
// The title the script matches to hook steps onto the register window.
const char* const kWindow = "LISTA RADNIH NALOGA SA KOJIMA PROGRAM RADI";

class OrdersWindow : public orders_test::DemoOrders {
protected:
    // Runs the steps in the window, then presses EXIT unless the steps already closed it, so that
    // NALOZI_BROWSER returns.
    void in_window(std::function<void(gui::Dialog&)> steps)
    {
        script().on_dialog(kWindow, [steps](gui::Dialog& d) {
            steps(d);
            if (!d.closed())
                d.press("EXIT");
        });
        NALOZI_BROWSER();
    }
    // A field of every order, trimmed, in record order.
    std::vector<std::string> column(std::size_t field)
    {
        std::vector<std::string> out;
        for (const auto& row : app_test::read_rows("NALOZI"))
            out.push_back(rt::is_date(row[field])     ? rt::DTOC(rt::as_date(row[field]))
                          : rt::is_number(row[field]) ? std::to_string(static_cast<long>(rt::as_number(row[field])))
                                                      : rt::ALLTRIM(rt::as_text(row[field])));
        return out;
    }
    // Keeps the notices only, as "title|text". For TableNotAvailable only the first line is kept;
    // questions are left out.
    std::vector<std::string> errors()
    {
        std::vector<std::string> out;
        for (const gui::BoxRecord& b : script().boxes())
            if (b.kind == gui::BoxKind::TableNotAvailable)
                out.push_back(b.title + "|" + b.lines.at(0));
            else if (b.kind == gui::BoxKind::Error || b.kind == gui::BoxKind::Info)
                out.push_back(b.title + "|" + b.text());
        return out;
    }
};

// Positions of the fields in a read_rows row; they hold only while they follow the order of
// NALOZI's fields.
enum { NALOGO, NALOGB, NALOG, DATUM, DATUMP, DATUMZ, DATUMPP, DATUMZZ, ZUVA, UUID, FLAG };

// The first cell of the highlighted row, trimmed.
std::string designation(gui::Dialog& d) { return rt::ALLTRIM(d.row_texts().at(0)); }

// The browse sits inside its box at offsets .1 and .5. Each column reads as its caption and its
// width, and the seven buttons together fill the toolbar's 85. IZMENI opens the card, and the
// card's step answers it before EXIT closes the window.
TEST_F(OrdersWindow, LayoutOfTheWindowAndTheCard)
{
    using namespace layout_probe;
    using Texts = std::vector<std::string>;
    script().on_dialog(kWindow, [](gui::Dialog& d) {
        EXPECT_EQ(place(d, "LISTA RADNIH NALOGA"), (Place{0, 2, 0, 0}));
        EXPECT_EQ(place(d, "oBrowBox"), (Place{1, 2, 85, 15}));
        EXPECT_EQ(place(d, "oBrowse"), (Place{.1, .5, 84, 14}));
        EXPECT_EQ(columns(d), (Texts{"OZNAKA RADNOG NALOGA 30", "BARCOD NALOGA 13", "BROJ NALOGA  20",
                                     "DATUM NALOGA 10"}));
        EXPECT_EQ(place(d, "oToolBar"), (Place{17, 2, 85, 3}));
        EXPECT_EQ(captions(d, gui::DCADDBUTTONXP),
                  (Texts{"UPUTSTVO", "DODAJ", "IZMENI", "OBRIŠI", "NAZIV", "BROJ", "EXIT"}));
        EXPECT_DOUBLE_EQ(buttons_width(d, "oToolBar"), 85);
        EXPECT_EQ(place(d, "oMsgBox"), (Place{21, 2, 85, 2}));
        EXPECT_EQ(hot_keys(d),
                  (std::vector<int>{gui::K_F1, gui::K_F2, gui::K_F3, gui::K_F5, gui::K_ALT_DEL, gui::K_ESC}));
        d.press("IZMENI");
        d.press("EXIT");
    });
    script().on_dialog("KARTICA RADNOG NALOGA", [](gui::Dialog& d) {
        // Each caption a quarter row down its row, at its field's head.
        EXPECT_EQ(rows(d), (std::vector<double>{1.25, 2, 3.75, 4.5, 5.75, 6.5, 7.75, 8.5, 10.75, 11.5, 12.75, 13.5, 15.75,
                                                16.5, 17.75, 18.5, 20.5, 22.5, 22.5}));
        EXPECT_EQ(place(d, "GET_NALOGO_"), (Place{2, 1, 50, 0}));
        EXPECT_EQ(place(d, "GET_DATUMZZ_"), (Place{18.5, 1, 20, 0}));
        EXPECT_EQ(place(d, "OK"), (Place{22.5, 43, 8, 3}));
        d.press("OK");
    });
    NALOZI_BROWSER();
    script().verify();
}

TEST_F(OrdersWindow, FindsByDesignationAndNumberAnywhereInTheText)
{
    // Answers are taken one per search press, in order. "gotovi" finds the third order despite the
    // case, and "nema" misses with a notice echoed in capitals. "x96-9" already matches row 3,
    // "0002" moves to row 2, and the empty text misses with a notice.
    for (const char* text : {"gotovi", "nema", "x96-9", "0002", ""})
        script().answer_text("TRAŽI", text);
    in_window([](gui::Dialog& d) {
        EXPECT_EQ(d.row_count(), 3);
        d.press("NAZIV");
        EXPECT_EQ(designation(d), "(GP) GOTOVI PROIZVODI Serbia");
        d.press("NAZIV");
        EXPECT_EQ(d.current_row(), 3);                 // a miss keeps the row
        d.press("BROJ");
        EXPECT_EQ(d.current_row(), 3);
        d.press("BROJ");
        EXPECT_EQ(d.current_row(), 2);
        d.press("BROJ");                               // an empty text finds nothing
        EXPECT_EQ(d.current_row(), 2);
    });
    script().verify();
    EXPECT_EQ(errors(), (std::vector<std::string>{"STOP|Nema oznake koji sadrži:\nNEMA\n",
                                                  "STOP|Nema Broja koja sadrži:\n\n"}));
    // Searching must not leave the SIFARNIK1 area open.
    EXPECT_FALSE(rt::USED("SIFARNIK1"));
}

// The answers are taken in order: the first two by OBRIŠI presses (no, then yes), the next two by
// the untitled Alt+Del question. Two DODAJ presses add rows 4 and 5, with the cursor on the last.
TEST_F(OrdersWindow, AddDeleteAndDeleteAll)
{
    script().answer_no("BRIŠI");
    script().answer_yes("BRIŠI");
    script().answer_no("");
    script().answer_yes("");
    in_window([](gui::Dialog& d) {
        d.press("DODAJ");
        d.press("DODAJ");
        EXPECT_EQ(d.row_count(), 5);
        EXPECT_EQ(d.current_row(), 5);
        EXPECT_EQ(designation(d), "NOVI NALOG");
        d.row(2);
        d.press("OBRIŠI");                             // no
        EXPECT_EQ(d.row_count(), 5);
        d.press("OBRIŠI");                             // yes
        EXPECT_EQ(d.row_count(), 4);
        // After the deletion the cursor stays at row 2, which now holds the record that followed,
        // the third demo order.
        EXPECT_EQ(d.current_row(), 2);                 // the row that followed
        EXPECT_EQ(designation(d), "(GP) GOTOVI PROIZVODI Serbia");
        d.key(gui::K_F6);                              // no action in this register
        // F2 only shows an info notice that the action is not implemented; this is the second
        // notice below.
        d.key(gui::K_F2);
        d.key(gui::K_ALT_DEL);                         // no
        EXPECT_EQ(d.row_count(), 4);
        // Answering yes empties the register, while the window stays open on zero rows.
        d.key(gui::K_ALT_DEL);                         // yes
        EXPECT_FALSE(d.closed());
        EXPECT_EQ(d.row_count(), 0);
    });
    script().verify();
    EXPECT_TRUE(app_test::read_rows("NALOZI").empty());
    const auto shown = errors();
    ASSERT_EQ(shown.size(), 2u);
    // Deleting everything ends with an untitled OBRISANO notice. The first box recorded is the
    // deletion question, which shows the second order's designation and barcode.
    EXPECT_EQ(shown[0], "|OBRISANO");
    EXPECT_EQ(shown[1], "|Preuzimanje proizvodnih naloga iz ERP Nije implementirano");
    EXPECT_EQ(script().boxes()[0].text(), "Briši stavku iz liste:\nMetal Trade d.o.o. Novi Sad    0088964500026\n");
}

// DODAJ writes only the NOVI NALOG and BARCOD placeholders; every other field stays blank. F6
// changes nothing.
TEST_F(OrdersWindow, NewRowsCarryThePlaceholdersOnly)
{
    in_window([](gui::Dialog& d) {
        d.press("DODAJ");
        d.key(gui::K_F6);
    });
    EXPECT_EQ(column(NALOGO).back(), "NOVI NALOG");
    EXPECT_EQ(column(NALOGB).back(), "BARCOD");
    EXPECT_EQ(column(NALOG).back(), "");
    EXPECT_EQ(column(DATUM).back(), "  .  .    ");
    EXPECT_EQ(column(UUID).back(), "");
    EXPECT_EQ(column(NALOGB)[0], "0088964500019");   // F6 wrote nothing
}

// In the card of row 2, the barcode field keeps digits only, and typing an end date leaves the
// finished box unticked. Each tick of the box puts today's date in the field, and each untick
// blanks it. The third press leaves it ticked. Esc still writes the edits, as the reads after the
// call show.
TEST_F(OrdersWindow, CardTiesTheFinishedFlagToTheActualEnd)
{
    script().on_dialog(kWindow, [](gui::Dialog& d) {
        d.row(2);
        d.press("IZMENI");
        d.press("EXIT");
    });
    script().on_dialog("KARTICA RADNOG NALOGA", [](gui::Dialog& d) {
        d.type("GET_NALOGB_", "12AB");                 // digits only
        EXPECT_EQ(d.text("GET_NALOGB_").find('A'), std::string::npos) << d.text("GET_NALOGB_");
        EXPECT_TRUE(d.type("GET_NALOGB_", "1234567890123"));
        EXPECT_TRUE(d.type("GET_DATUMZZ_", "01.02.2024"));
        EXPECT_FALSE(d.checked("NALOG JE ZAVRŠEN"));   // typing a date does not tick it
        d.press("NALOG JE ZAVRŠEN");
        EXPECT_EQ(d.text("GET_DATUMZZ_"), rt::DTOC(rt::DATE()));
        d.press("NALOG JE ZAVRŠEN");
        EXPECT_EQ(d.text("GET_DATUMZZ_"), "  .  .    ");
        d.press("NALOG JE ZAVRŠEN");
        EXPECT_TRUE(d.type("GET_NALOGO_", "PROMENJEN NALOG"));
        d.key(gui::K_ESC);
    });
    NALOZI_BROWSER(false);
    script().verify();
    EXPECT_EQ(column(NALOGO)[1], "PROMENJEN NALOG");
    EXPECT_EQ(column(NALOGB)[1], "1234567890123");
    EXPECT_TRUE(rt::as_logical(app_test::read_rows("NALOZI")[1][FLAG]));
    EXPECT_EQ(column(DATUMZZ)[1], rt::DTOC(rt::DATE()));
    // The lock is released.
    ASSERT_TRUE(rt::USE("NALOZI", {.alias = "CHECK"}));
    rt::DBGOTO(2);
    // A fresh area can lock record 2, which shows that the card released its own lock.
    EXPECT_TRUE(rt::RLOCK());
}

TEST_F(OrdersWindow, CardOfALockedOrderOrOfAnEmptyRegisterOpensNothing)
{
    // Record 1 is locked under another alias, so IZMENI on row 1 opens no card and gives the one
    // PODACI NISU DOSTUPNI notice.
    ASSERT_TRUE(rt::USE("NALOZI", {.alias = "ELSEWHERE"}));
    ASSERT_TRUE(rt::RLOCK());   // the first order, open in a card elsewhere
    in_window([](gui::Dialog& d) { d.press("IZMENI"); });
    rt::SELECT("ELSEWHERE");
    rt::DBCLOSEAREA();
    script().answer_yes("");
    // Once Alt+Del has emptied the register, IZMENI and OBRIŠI open nothing and ask nothing; the
    // notice for the lock stays the only one.
    in_window([](gui::Dialog& d) {
        d.key(gui::K_ALT_DEL);
        d.press("IZMENI");
        d.press("OBRIŠI");
    });
    script().verify();
    EXPECT_EQ(errors(), std::vector<std::string>{"PODACI NISU DOSTUPNI|TABELA NALOZI.DBF"});
}

TEST_F(OrdersWindow, ATableHeldAloneGivesTwoNoticesAndNoWindow)
{
    // With NALOZI held unshared, the window never opens. The call returns no value and gives back
    // the caller's area, after two notices: the refused open and the unavailable list.
    ASSERT_TRUE(rt::USE("NALOZI", {.alias = "HELD", .shared = false}));
    const int caller = rt::SELECT();
    EXPECT_FALSE(NALOZI_BROWSER().has_value());
    EXPECT_EQ(rt::SELECT(), caller);
    ASSERT_EQ(script().boxes().size(), 2u);
    EXPECT_EQ(script().boxes()[0].lines[0], "LISTA RADNIH NALOGA");
    EXPECT_EQ(script().boxes()[1].lines[0], "LISTA RADNIH NALOGA NEDOSTUPNA");
}

TEST_F(OrdersWindow, CounterMatchesTheTicketsOrderBarcode)
{
    ASSERT_TRUE(app::KUPON_DBF("KUPON1.DBF"));
    ASSERT_TRUE(rt::USE("KUPON1", {.alias = "K", .shared = false}));
    // Counts are by barcode, with the leading space ignored. The first order has 2, the second has
    // 1, and the third has 0, because its barcode with an X appended differs.
    for (const char* barcode : {"0088964500019", " 0088964500019", "0088964500026", "", "0088964599990X"}) {
        ASSERT_TRUE(rt::DBAPPEND());
        rt::FIELDPUT("PRO_NAL_", std::string(barcode));
    }
    rt::DBDELETE();   // marked deleted: counts all the same
    rt::DBCLOSEAREA();
    in_window([](gui::Dialog& d) {
        d.row(3);
        // F5 recounts every order and moves the cursor back to row 1.
        d.key(gui::K_F5);
        EXPECT_EQ(d.current_row(), 1);
    });
    EXPECT_EQ(column(ZUVA), (std::vector<std::string>{"2", "1", "0"}));
}

TEST_F(OrdersWindow, TextListOfEveryOrder)
{
    // The list is built from record 2 but covers every order, and it leaves the record pointer on
    // record 1.
    ASSERT_TRUE(registers::orders::START_DBF_NTX_SIFARNIKA());
    rt::DBGOTO(2);
    std::vector<std::string> lines;
    ASSERT_TRUE(rt::READ_LINES(registers::orders::NALOZI_PRINT_LIST(), lines));
    EXPECT_EQ(rt::RECNO(), 1u);
    const std::vector<std::string> expected = {
        "",
        "   ",
        "  LISTA RADNIH PROIZVODNIH NALOGA",
        "   ",
        "  RBr. OZNAKA                         BARKOD        PPOČETAK   PZAVRŠETAK POČETAK    ZAVRŠETAK ",
        "   ",
        "  1    Čelik Promet d.o.o. Beograd    0088964500019 11.11.2023 20.12.2023   .  .       .  .    ",
        "  2    Metal Trade d.o.o. Novi Sad    0088964500026 13.11.2023 30.12.2023   .  .       .  .    ",
        "  3    (GP) GOTOVI PROIZVODI Serbia   0088964599990 01.01.2023 01.07.2023   .  .       .  .    ",
        "   ",
        "   ",
    };
    EXPECT_EQ(lines, expected);
}

// UPUTSTVO shows a single box with the title, then the 86 help lines, none of them longer than 78.
TEST_F(OrdersWindow, HelpTextOfEightySixLines)
{
    in_window([](gui::Dialog& d) { d.press("UPUTSTVO"); });
    ASSERT_EQ(script().boxes().size(), 1u);
    const gui::BoxRecord& box = script().boxes()[0];
    EXPECT_EQ(box.title, "LISTA RADNIH PROIZVODNIH NALOGA I NJENA FUNKCIJA");
    const auto& lines = registers::orders::help_lines();
    ASSERT_EQ(lines.size(), 86u);
    EXPECT_EQ(lines[0], "  LISTA RADNIH PROIZVODNIH NALOGA");
    EXPECT_EQ(lines[12], "  [F2] = automatsko preuzimanje proizvodnih radnih naloga iz ERP-a");
    EXPECT_EQ(lines[52], " VAŽNO");
    for (const std::string& line : lines)
        EXPECT_LE(rt::LEN(line), 78u) << line;
    EXPECT_EQ(std::vector<std::string>(box.lines.begin() + 1, box.lines.end()), lines);
}

} // namespace
