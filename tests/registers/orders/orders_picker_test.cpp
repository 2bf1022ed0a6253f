// The work-order picker's results, and the order change of the ticket being edited.
#include <gtest/gtest.h>

#include "app/process.h"
#include "app/ticket_tables.h"
#include "platform/osnovka/ini.h"
#include "registers/machines/machines_table.h"
#include "registers/orders/orders_picker.h"
#include "registers/orders/layout_probe.h"
#include "platform/gui/keys.h"
#include "shifts/ticket_order.h"
#include "registers/orders/orders_fixture.h"
#include "support/busy_budget.h"
#include "support/held_until_tried.h"

namespace {

using registers::orders::NALOZI_SIFARNIK;
// The title the script matches to hook steps onto the picker dialog.
const char* const kPicker = "LISTA PROIZVODNIH RADNIH NALOGA SA KOJIMA PROGRAM RADI";

using OrderPicker = orders_test::DemoOrders;

// The toolbar is 85 wide and holds four buttons of 21.25 each: 4 × 21.25 = 85, which buttons_width
// confirms. A Place is row, column, width, height.
TEST_F(OrderPicker, LayoutOfThePicker)
{
    using namespace layout_probe;
    script().on_dialog(kPicker, [](gui::Dialog& d) {
        EXPECT_EQ(place(d, "LISTA RADNIH NALOGA"), (Place{0, 2, 0, 0}));
        EXPECT_EQ(place(d, "oBrowBox"), (Place{1, 2, 85, 15}));
        EXPECT_EQ(columns(d).size(), 4u);
        EXPECT_EQ(place(d, "oToolBar"), (Place{17, 2, 85, 3}));
        EXPECT_EQ(captions(d, gui::DCADDBUTTONXP), (std::vector<std::string>{"PREUZMI", "NAZIV", "BROJ", "EXIT"}));
        EXPECT_EQ(place(d, "PREUZMI"), (Place{0, 0, 21.25, 3}));
        EXPECT_DOUBLE_EQ(buttons_width(d, "oToolBar"), 85);
        EXPECT_EQ(place(d, "oMsgBox"), (Place{21, 2, 85, 2}));
        // Esc is the only hot key, and it is the one the dialog brings itself.
        EXPECT_EQ(hot_keys(d), std::vector<int>{gui::K_ESC});   // no keys of its own
        // The picker's dialog names no fonts: the pack's own.
        EXPECT_TRUE(d.state().options.font.empty());
        EXPECT_TRUE(d.state().options.label_font.empty());
        d.press("EXIT");
    });
    // No start designation is given; the scripted step presses EXIT so the call returns.
    NALOZI_SIFARNIK();
    script().verify();
}

// Only an exact match after trimming moves the start row. The outer spaces are dropped, so the
// padded designation lands on row 2. A different case, a doubled inner space and a mere prefix all
// miss, and each of them leaves row 1, as no start at all does.
TEST_F(OrderPicker, OpensOnTheExactDesignationAndReturnsTheHighlightedRow)
{
    const struct {
        std::optional<std::string> start;
        long row;
    } starts[] = {{std::nullopt, 1}, {"  Metal Trade d.o.o. Novi Sad ", 2}, {"metal trade d.o.o. novi sad", 1},
                  {"Metal  Trade d.o.o. Novi Sad", 1}, {"(GP) GOTOVI", 1}};
    // One scripted step is queued for each start, and the calls below take them in order.
    for (const auto& s : starts) {
        script().on_dialog(kPicker, [&](gui::Dialog& d) {
            EXPECT_EQ(d.current_row(), s.row) << s.start.value_or("<none>");
            d.press("EXIT");
        });
    }
    // The picker must give back the caller's selected work area and close its own SIFARNIK1 area.
    const int caller = rt::SELECT();
    for (const auto& s : starts) {
        const auto r = NALOZI_SIFARNIK(s.start);
        // Four values come back: the taken flag, the number, the designation and the barcode. EXIT
        // leaves the flag false but still returns the highlighted row's fields as they are stored,
        // and the designation comes padded to 30.
        ASSERT_EQ(r.size(), 4u);
        EXPECT_FALSE(rt::as_logical(r[0]));
        EXPECT_EQ(rt::LEN(rt::as_text(r[2])), 30u);   // as stored, full width
    }
    EXPECT_EQ(rt::SELECT(), caller);
    EXPECT_FALSE(rt::USED("SIFARNIK1"));

    // NAZIV asks for text through the TRAŽI box, and the lower-case answer finds the third order;
    // PREUZMI then takes it with the flag true. The number comes padded to 12 (8 characters and 4
    // spaces) and the barcode is 13.
    script().on_dialog(kPicker, [](gui::Dialog& d) {
        d.press("NAZIV");
        d.press("PREUZMI");
    });
    script().answer_text("TRAŽI", "gotovi");
    const auto r = NALOZI_SIFARNIK();
    EXPECT_EQ(r, (std::vector<rt::Value>{true, std::string("X96-9999    "),
                                         rt::PADR("(GP) GOTOVI PROIZVODI Serbia", 30), std::string("0088964599990")}));
    script().verify();
}

// With NALOZI held unshared under HELD, the open is refused. The result is false with blanks of
// widths 12, 30 and 13, and HELD stays selected.
TEST_F(OrderPicker, NothingToTakeWhenTheRegisterIsEmptyOrCannotBeOpened)
{
    ASSERT_TRUE(rt::USE("NALOZI", {.alias = "HELD", .shared = false}));
    auto r = NALOZI_SIFARNIK("X");
    EXPECT_EQ(r, (std::vector<rt::Value>{false, rt::SPACE(12), rt::SPACE(30), rt::SPACE(13)}));
    EXPECT_EQ(rt::ALIAS(), "HELD");
    // ZAP empties the register; the picker then opens on zero rows, and PREUZMI finds nothing to
    // take.
    ASSERT_TRUE(rt::ZAP());
    rt::DBCLOSEAREA();
    script().on_dialog(kPicker, [](gui::Dialog& d) {
        EXPECT_EQ(d.row_count(), 0);
        d.press("PREUZMI");
    });
    r = NALOZI_SIFARNIK();
    EXPECT_FALSE(rt::as_logical(r[0]));
    // The refused open's one notice, nothing after it.
    ASSERT_EQ(script().boxes().size(), 1u);
    EXPECT_EQ(script().boxes()[0].kind, gui::BoxKind::TableNotAvailable);
    EXPECT_EQ(script().boxes()[0].lines.at(0), "LISTA RADNIH NALOGA");
}

// The ticket card's order change: the active machine 1 works on the second demo order.
class TicketOrder : public OrderPicker {
protected:
    // Machine 1 gets the second demo order, and the working context names the same order. The
    // ticket record in KUPON0, opened as RAD1, carries "STARI NALOG", which is no order's
    // designation.
    void SetUp() override
    {
        OrderPicker::SetUp();
        app::proc().program.kupon1_ini = (program_ / "KUPON1.INI").string();
        registers::machines::MASHINE_DBF("MASHINE.DBF");
        ASSERT_TRUE(rt::USE("MASHINE", {.alias = "M", .shared = false}));
        ASSERT_TRUE(rt::DBAPPEND());
        rt::FIELDPUT("REBROJ_", 1.0);
        rt::FIELDPUT("OZNAKA_", std::string("M1"));
        rt::FIELDPUT("NALOGO_", std::string("Metal Trade d.o.o. Novi Sad"));
        rt::FIELDPUT("NALOGB_", std::string("0088964500026"));
        rt::DBCLOSEAREA();
        app::WorkingContext& ctx = app::proc().ctx;
        ctx.broj___masine = 1;
        ctx.oznaka___naloga = "Metal Trade d.o.o. Novi Sad";
        ctx.barcod___naloga = "0088964500026";
        ASSERT_TRUE(app::KUPON_DBF("KUPON0.DBF"));
        ASSERT_TRUE(rt::USE("KUPON0", {.alias = "RAD1", .shared = false}));
        ASSERT_TRUE(rt::DBAPPEND());
        rt::FIELDPUT("PRO_NALO_", std::string("STARI NALOG"));
        rt::FIELDPUT("PRO_NAL_", std::string("1"));
    }
    // Reads one field of the ticket record in RAD1 as text, with its padding kept.
    std::string ticket(const char* field) { return rt::as_text(rt::FIELDGET("RAD1", field)); }

    // A main-window stand-in with the order line; its button runs the change.
    std::string change_from_window(int nn, std::function<void(gui::Dialog&)> in_picker)
    {
        // The say line's caption is a lambda, so it shows ctx.oznaka___naloga as it stands when
        // the line is read. The KUPON step reads it right after the NALOG press, and so shows
        // whether the change updated the context.
        gui::GetList window;
        gui::Element& line = gui::DC_GETTEMPLATE(window, gui::DCSAYGET);
        line.id = "saynalogmali";
        line.caption = [] { return "Nalog  " + app::proc().ctx.oznaka___naloga; };
        gui::Element& button = gui::DC_GETTEMPLATE(window, gui::DCPUSHBUTTONXP);
        button.caption = "NALOG";
        button.action = [nn] { shifts::PROMENA_NALOGA_U_KUPONU(nn); };
        std::string shown;
        // The KUPON step runs first; the picker step queued after it runs inside the NALOG press.
        script().on_dialog("KUPON", [&](gui::Dialog& d) {
            d.press("NALOG");
            shown = d.caption("saynalogmali");
            d.close();
        });
        script().on_dialog(kPicker, std::move(in_picker));
        gui::DialogOptions options;
        options.title = "KUPON";
        gui::DC_READGUI(window, options);
        return shown;
    }
};

TEST_F(TicketOrder, TheMachinesNewOrderGoesIntoTheTicketAndShowsAtOnce)
{
    EXPECT_EQ(change_from_window(1,
                                 [](gui::Dialog& d) {
                                     // The picker starts on row 2 because the context designation
                                     // exactly matches the second order.
                                     EXPECT_EQ(d.current_row(), 2);   // the machine's order
                                     d.row(3);
                                     d.press("PREUZMI");
                                 }),
              "Nalog  (GP) GOTOVI PROIZVODI Serbia");
    // The ticket's area RAD1 stays selected after the change.
    EXPECT_EQ(rt::ALIAS(), "RAD1");
    // The chosen order goes into the ticket, with the designation padded to 30 and the barcode
    // padded to 25 (13 digits and 12 spaces). The barcode is also written to the kupon1 INI file,
    // where it is read back below.
    EXPECT_EQ(ticket("PRO_NALO_"), rt::PADR("(GP) GOTOVI PROIZVODI Serbia", 30));
    EXPECT_EQ(ticket("PRO_NAL_"), rt::PADR("0088964599990", 25));
    EXPECT_EQ(rt::as_text(osnovka::INI_READ("C", "SMENA", "obarcod_naloga", app::proc().program.kupon1_ini)),
              "0088964599990");
    script().verify();
}

// nn 1 with EXIT still overwrites "STARI NALOG": the ticket takes the machine's order from the
// context.
TEST_F(TicketOrder, LeftWithoutAChoiceTheTicketTakesTheMachinesOrder)
{
    change_from_window(1, [](gui::Dialog& d) { d.press("EXIT"); });
    EXPECT_EQ(rt::ALLTRIM(ticket("PRO_NALO_")), "Metal Trade d.o.o. Novi Sad");
    EXPECT_EQ(rt::ALLTRIM(ticket("PRO_NAL_")), "0088964500026");
}

// The order change given up in the wait box while another program keeps the order register: one
// tap and one notice; no picker, and the ticket takes the machine's order as it stands.
TEST_F(TicketOrder, GivenUpWhileTheRegisterIsHeldTheChangeEndsWithOneNotice)
{
    // HeldUntilTried keeps NALOZI.DBF from being opened. The script cancels the busy-wait box, so
    // the change gives up without ever opening the picker.
    const test_support::BusyBudget budget("600000");   // only the operator ends the wait
    test_support::HeldUntilTried other("NALOZI.DBF", false, 1000000);
    ASSERT_TRUE(other.holding());
    script().cancel(gui::kBusyWaitTitle);
    EXPECT_EQ(change_from_window(1, [](gui::Dialog& d) {
                  ADD_FAILURE() << "the picker opened";
                  d.press("EXIT");
              }),
              "Nalog  Metal Trade d.o.o. Novi Sad");
    // There is exactly one wait box, and it names the file. There is one TableNotAvailable notice,
    // and KUPON is the only dialog seen.
    ASSERT_EQ(script().waits().size(), 1u);
    EXPECT_NE(script().waits()[0].lines.at(1).find("NALOZI.DBF"), std::string::npos);
    ASSERT_EQ(script().boxes().size(), 1u);
    EXPECT_EQ(script().boxes()[0].kind, gui::BoxKind::TableNotAvailable);
    EXPECT_EQ(script().boxes()[0].lines.at(0), "LISTA RADNIH NALOGA");
    EXPECT_EQ(script().dialogs(), std::vector<std::string>{"KUPON"});
    EXPECT_EQ(rt::ALIAS(), "RAD1");
    EXPECT_EQ(rt::ALLTRIM(ticket("PRO_NALO_")), "Metal Trade d.o.o. Novi Sad");
    EXPECT_EQ(rt::ALLTRIM(ticket("PRO_NAL_")), "0088964500026");
}

// With nn 2, the picker works on the ticket alone. The first call opens on row 1, since "STARI
// NALOG" matches nothing, and EXIT keeps the ticket as it is, unlike nn 1. The second call takes
// row 1, the first order, and leaves the context's barcode as the machine's.
TEST_F(TicketOrder, StraightIntoTheTicketLeavesTheMachineAlone)
{
    script().on_dialog(kPicker, [](gui::Dialog& d) { d.press("EXIT"); });
    script().on_dialog(kPicker, [](gui::Dialog& d) {
        EXPECT_EQ(d.current_row(), 1);    // "STARI NALOG" is no order's designation
        d.choose();
    });
    shifts::PROMENA_NALOGA_U_KUPONU(2);
    EXPECT_EQ(rt::ALLTRIM(ticket("PRO_NALO_")), "STARI NALOG");
    shifts::PROMENA_NALOGA_U_KUPONU(2);
    EXPECT_EQ(ticket("PRO_NALO_"), rt::PADR("Čelik Promet d.o.o. Beograd", 30));
    EXPECT_EQ(ticket("PRO_NAL_"), "0088964500019" + std::string(12, ' '));
    EXPECT_EQ(app::proc().ctx.barcod___naloga, "0088964500026");
    // nn 3 opens no dialog and shows no box: two dialogs in all, both from the nn 2 calls.
    shifts::PROMENA_NALOGA_U_KUPONU(3);   // changes nothing, opens nothing
    EXPECT_EQ(script().dialogs().size(), 2u);
    EXPECT_TRUE(script().boxes().empty());
    script().verify();
}

} // namespace
