// DODAJ on the list of a kind in a real window (an X server, with and without a window manager:
// tests/support/under_x.sh) while another program holds the machines register the new ticket's
// work order is looked up in: the wait box takes the keyboard from the list, and the list stays
// open behind it and goes on, let go while the box stands (the new ticket gets the machine's
// order), held past the budget or given up with ODUSTANI (after the notice). Keys and clicks go
// through the X server as a finger's do. Skipped outside an X server.
#include <gtest/gtest.h>

#include <string>

#include <QApplication>
#include <QPushButton>

#include "platform/gui_qt/driver.h"   // button()
#include "registers/machines/machines_table.h"
#include "runtime/workarea.h"
#include "support/ticket_fixture.h"
#include "support/under_x.h"
#include "ticketcard/card_state.h"
#include "ticketlists/kind_list.h"

namespace {

using test_support::Ending;
using test_support::once;
using test_support::ShownWindows;

class KindListWaitUnderX : public test_support::UnderX<ticket_test::TicketTest> {
protected:
    void prepare() override
    {
        ticketcard::proc() = {};
        app_test::make_table("MASHINE.DBF", registers::machines::MASHINE_STRUCTURE());
        ticket_test::append_rows("MASHINE.DBF", {{{"OZNAKA_", std::string("M1")}, {"REBROJ_", 2.0},
                                                  {"NALOGO_", std::string("RN-20")},
                                                  {"NALOGB_", std::string("2000000000020")}}});
    }
    // The list of raw material with one ticket; DODAJ, its question answered DA, while the
    // machines register is held; the hold ends as `ending` says.
    void add_while_held(Ending ending)
    {
        SCOPED_TRACE(test_support::ending_name(ending));
        const test_support::BusyBudget budget = test_support::budget_for(ending);
        rt::DBCLOSEALL();
        app_test::make_table("KUPON1.DBF", app::KUPON_STRUCTURE());
        ticket_test::append_rows("KUPON1.DBF", {ticket_test::ticket("S", "U-1", 1)});
        test_support::HeldUntilTried holder("MASHINE.DBF", false, 1 << 30);
        ASSERT_TRUE(holder.holding());
        int waits = 0;
        bool went_on = false;
        ShownWindows windows;
        windows.count("kupon-busy-wait", &waits)
            .then("kupon-dialog",
                  [&](QDialog* list) {
                      click(button(list, "DODAJ"));
                      // Once the work has returned (the list counts the new ticket) and nothing
                      // stands over the list: it is still open and goes on; its EXIT writes the
                      // list back.
                      once(list,
                           [&, list] {
                               return waits > 0 && list->windowTitle() == "RADNI KUPONI (2)"
                                      && QApplication::activeModalWidget() == list;
                           },
                           [&, list] {
                               went_on = list->isVisible();
                               click(button(list, "EXIT"));
                           },
                           "the work returns to the open list");
                  })
            .then("kupon-box", [&](QDialog* question) { click(button(question, "DA")); })
            .then("kupon-busy-wait", end_hold(ending, holder))
            .always("kupon-box", [&](QDialog* notice) { acknowledge(notice); });
        bool written = false;
        EXPECT_NO_THROW(written = ticketlists::KUPON1("S"));
        EXPECT_TRUE(written);
        EXPECT_TRUE(windows.done()) << "not shown: " << windows.left();
        EXPECT_TRUE(went_on) << "the list closed under the wait";
        EXPECT_EQ(waits, 1);
        const std::vector<std::string> orders = ticket_test::column("KUPON1.DBF", "PRO_NALO_");
        ASSERT_EQ(orders.size(), 2u);
        if (ending == Ending::LetGo) {
            EXPECT_EQ(orders[1], "RN-20");
        }
    }
};

TEST_F(KindListWaitUnderX, DodajWhileTheMachinesAreHeldLeavesTheListOpen)
{
    for (const Ending ending : {Ending::LetGo, Ending::PastTheBudget, Ending::GivenUp})
        add_while_held(ending);
}

} // namespace
