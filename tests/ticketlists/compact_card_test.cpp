// The compact operation card: rows by kind, alternating label colours, view-only or
// editable fields, the refusal of a deleted ticket when editing.
#include <gtest/gtest.h>

#include "platform/gui/interaction.h"
#include "support/ticket_fixture.h"
#include "ticketlists/compact_card.h"

namespace {

class CompactCard : public ticket_test::TicketTest {
protected:
    // The rows (label captions) and the toolbar's row of the card of a `kind` ticket.
    std::pair<std::vector<std::string>, double> shown(const std::string& kind)
    {
        rt::DBCLOSEALL();
        app_test::make_table("KUPON0.DBF", app::KUPON_STRUCTURE());
        open_scratch({ticket_test::ticket(kind, "T1", 2)});
        std::vector<std::string> labels;
        double toolbar = -1;
        script().on_dialog("KUPON (KARTICA OPERACIJE)", [&](gui::Dialog& d) {
            for (const gui::Element& e : *d.state().list) {
                if (e.kind == gui::DCSAYGET && e.col == 3 && e.row > 0)
                    labels.push_back(e.caption());
                if (e.kind == gui::DCTOOLBAR)
                    toolbar = e.row;
            }
            d.press("EXIT");
        });
        EXPECT_TRUE(ticketlists::KUPON___CARD_EDIT(false));
        return {labels, toolbar};
    }
};

TEST_F(CompactCard, RowsAndToolbarFollowTheKind)
{
    EXPECT_EQ(shown("S").first.size(), 15u);
    EXPECT_EQ(shown("M").second, 33);
    const auto product = shown("G");
    EXPECT_EQ(product.first.size(), 14u);
    EXPECT_EQ(product.second, 31);
    EXPECT_EQ(product.first.at(11), "Artikal: neupotrebljivo-škart");
    const auto downtime = shown("Z");
    EXPECT_EQ(downtime.first.size(), 13u);
    EXPECT_EQ(downtime.second, 29);
    EXPECT_EQ(downtime.first.at(12), "Operacija: vreme završetka");
}

// The card keeps its size also when the main window it is centred on (the default
// 1350 x 720) is lower than the card, and never stands above or left of it.
TEST_F(CompactCard, WindowIsAlways836By769)
{
    open_scratch({ticket_test::ticket("S", "T1", 1)});
    gui::Geometry geometry;
    script().on_dialog("KUPON (KARTICA OPERACIJE)", [&](gui::Dialog& d) {
        geometry = d.state().options.geometry;
        d.press("EXIT");
    });
    EXPECT_TRUE(ticketlists::KUPON___CARD_EDIT(false));
    EXPECT_EQ(geometry.width, 836);
    EXPECT_EQ(geometry.height, 769);
    EXPECT_EQ(geometry.x, (1350 - 836) / 2);
    EXPECT_EQ(geometry.y, 0);
}

TEST_F(CompactCard, ViewOnlyTakesNoInputAndLeavesTheRecordWhereItWas)
{
    open_scratch({ticket_test::ticket("S", "T1", 1), ticket_test::ticket("S", "T2", 2, {{"FLAG_", true}})});
    rt::DBGOTO(2);
    script().on_dialog("KUPON (KARTICA OPERACIJE)", [](gui::Dialog& d) {
        EXPECT_EQ(d.caption("KUPON (S) SIROVINE I REPROMATERIJAL"), "KUPON (S) SIROVINE I REPROMATERIJAL");
        EXPECT_EQ(d.colors("Nalog: oznaka"), gui::ColorPair{});
        EXPECT_EQ(d.colors("Nalog: barkod"), (gui::ColorPair{1, 0}));
        EXPECT_EQ(d.colors("Šef smene: barkod"), gui::ColorPair{});
        EXPECT_THROW(d.type("GET_MAT_NAME_", "NOVO"), gui::ScriptError);
        d.press("EXIT");
    });
    EXPECT_TRUE(ticketlists::KUPON___CARD_EDIT(false));   // a deleted ticket opens for viewing
    EXPECT_EQ(rt::ALIAS(), "RAD1");
    EXPECT_EQ(rt::RECNO(), 2u);
    EXPECT_EQ(rad1_text("MAT_NAME_"), "S T2");

    // Editing: a deleted ticket is refused; a live one takes input.
    EXPECT_FALSE(ticketlists::KUPON___CARD_EDIT(true));
    EXPECT_EQ(box_texts().back(), "STOP|Ne može se editovati obrisani kupon\nS T2\n");
    rt::DBGOTO(1);
    script().on_dialog("KUPON (KARTICA OPERACIJE)", [](gui::Dialog& d) {
        EXPECT_TRUE(d.type("GET_MAT_NAME_", "NOVO"));
        d.press("EXIT");
    });
    EXPECT_TRUE(ticketlists::KUPON___CARD_EDIT(true));
    EXPECT_EQ(rad1_text("MAT_NAME_"), "NOVO");
}

// The spent quantity is what received and left give, in view and edit alike; it takes
// no input and follows the two as they are typed. A product card has no spent quantity
// and takes its quantities as before.
TEST_F(CompactCard, SpentQuantityFollowsReceivedAndLeftAndTakesNoInput)
{
    open_scratch({ticket_test::ticket("M", "T1", 1, {{"MAT_QTU_", 10.0}, {"MAT_QTO_", 3.0}, {"MAT_QTI_", 99.0}}),
                  ticket_test::ticket("G", "T2", 2)});
    script().on_dialog("KUPON (KARTICA OPERACIJE)", [](gui::Dialog& d) {
        EXPECT_EQ(d.text("Artikal: utrošena količina"), "7");
        d.press("EXIT");
    });
    EXPECT_TRUE(ticketlists::KUPON___CARD_EDIT(false));
    script().on_dialog("KUPON (KARTICA OPERACIJE)", [](gui::Dialog& d) {
        EXPECT_EQ(d.text("GET_MAT_QTI_"), "7");
        EXPECT_FALSE(gui::accepts_input(d.state(), gui::find_element(d.state(), "GET_MAT_QTI_")));
        EXPECT_THROW(d.type("GET_MAT_QTI_", "99"), gui::ScriptError);
        EXPECT_TRUE(d.type("GET_MAT_QTU_", "12.25"));
        EXPECT_EQ(d.text("GET_MAT_QTI_"), "9.25");
        EXPECT_TRUE(d.type("GET_MAT_QTO_", "13"));
        EXPECT_EQ(d.text("GET_MAT_QTI_"), "-0.75");
        d.press("EXIT");
    });
    EXPECT_TRUE(ticketlists::KUPON___CARD_EDIT(true));
    EXPECT_EQ(rt::as_number(rad1("MAT_QTU_")), 12.25);
    EXPECT_EQ(rt::as_number(rad1("MAT_QTO_")), 13.0);

    rt::DBGOTO(2);
    script().on_dialog("KUPON (KARTICA OPERACIJE)", [](gui::Dialog& d) {
        EXPECT_FALSE(d.exists("GET_MAT_QTI_"));
        EXPECT_TRUE(d.type("Artikal: proizvedena količina", "4"));
        EXPECT_TRUE(d.type("Artikal: neupotrebljivo-škart", "5"));
        d.press("EXIT");
    });
    EXPECT_TRUE(ticketlists::KUPON___CARD_EDIT(true));
    EXPECT_EQ(rt::as_number(rad1("MAT_QTU_")), 4.0);
    EXPECT_EQ(rt::as_number(rad1("MAT_QTO_")), 5.0);
}

// The kind list's VIDI on a list with no ticket of its kind: no card of the blank end
// record and no box asking to call the programmer.
TEST_F(CompactCard, EmptyListShowsNoCard)
{
    open_scratch({});
    for (bool edit : {false, true}) {
        SCOPED_TRACE(edit);
        EXPECT_FALSE(ticketlists::KUPON___CARD_EDIT(edit));
        EXPECT_TRUE(script().dialogs().empty());
        EXPECT_EQ(box_texts().back(), "STOP|Nema izabranog kupona\nlista kupona je prazna");
        EXPECT_EQ(rt::ALIAS(), "RAD1");
    }
    EXPECT_EQ(box_texts().size(), 2u);
}

} // namespace
