// The ticket card in a real window (an X server, with and without a window manager:
// tests/support/under_x.sh) with the on-screen keyboard up over its middle (TASTATURA with the
// second quantity opened) when the order change waits for the list of work orders another
// program holds. The wait box moves the keyboard out of its way and the picker opens after it;
// meanwhile the program asks whether its keyboard is still on the screen. Round after round,
// the message bus starts no keyboard of its own for such a question (one that would stand
// over every card after, unmoved, and outlive the program): a bus of the test's own, whose
// activation file for onboard's name only records being started, tells. Every keyboard that
// came is one the program started, and none is left once the card has closed. Skipped outside
// an X server.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include "app/keyboard.h"
#include "app/process.h"
#include "card_fixture.h"
#include "card_widgets.h"
#include "platform/gui/dialog.h"
#include "platform/gui_qt/driver.h"   // button()
#include "shifts/ticket_order.h"
#include "support/onboard_on_bus.h"
#include "support/under_x.h"
#include "ticketcard/card.h"

namespace {

using test_support::Ending;
using test_support::ending_name;
using test_support::OnboardOnBus;
using test_support::once;
using test_support::ShownWindows;

class CardKeyboardWaitUnderX : public test_support::UnderX<card_test::CardTest> {
protected:
    void SetUp() override
    {
        test_support::UnderX<card_test::CardTest>::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        if (!bus_.up())
            GTEST_SKIP() << "dbus-daemon is missing (scripts/deps.sh installs it)";
        onboard_ = std::make_unique<OnboardOnBus>(program_);
        ticketcard::proc().entries.TASTATURA = [] { app::TASTATURA(); };
        ticketcard::proc().entries.PROMENA_NALOGA_U_KUPONU = [this](int nn) {
            shifts::PROMENA_NALOGA_U_KUPONU(nn);
            returned_ = true;
        };
        machine_with_orders();
    }
    void TearDown() override
    {
        app::end_started_keyboards();
        test_support::UnderX<card_test::CardTest>::TearDown();
    }

    // One round: a card on a ticket of its own, its second quantity opened and the keyboard
    // asked for over it, then the order change while the orders are held; the hold ends as
    // `ending` says (let go: the order is picked in its picker). The card's EXIT saves the
    // ticket once the work has returned to it.
    void round(Ending ending)
    {
        SCOPED_TRACE(ending_name(ending));
        const test_support::BusyBudget budget = test_support::budget_for(ending);
        if (rt::SELECT("RAD1"))
            rt::DBCLOSEAREA();
        open_scratch({ticket_test::ticket("S", "T" + std::to_string(++tickets_), 2)});
        rt::DBGOBOTTOM();
        test_support::HeldUntilTried holder("NALOZI.DBF", false, 1 << 30);
        ASSERT_TRUE(holder.holding());
        returned_ = false;
        bool went_on = false;
        bool keyboard_up = false;
        int waits = 0;
        ShownWindows windows;
        windows.count("kupon-busy-wait", &waits)
            .then("kupon-dialog",
                  [&](QDialog* card) {
                      auto* field = card->findChild<QLineEdit*>("GET_MAT_QTO_");
                      ASSERT_TRUE(field);
                      QPushButton* opens = card_test::opening_button(card, field);
                      ASSERT_TRUE(opens);
                      click(opens);
                      once(card, [field] { return field->hasFocus() && field->isEnabled(); },
                           [&, card] {
                               const std::size_t before = onboard_->came().size();
                               click(button(card, "TASTATURA"));
                               // The keyboard up (on the bus) over the card: the order change.
                               once(card, [&, before] { return onboard_->came().size() > before; },
                                    [&, card] {
                                        keyboard_up = gui::keyboard_area().width > 0;
                                        click(button(card, "PROMENI;NALOG;KUPONA"));
                                    },
                                    "the keyboard comes over the card");
                           },
                           "the opened field takes the keys");
                      once(card, [&, card] { return returned_ && QApplication::activeModalWidget() == card; },
                           [&, card] {
                               went_on = card->isVisible();
                               button(card, "EXIT")->click();
                           },
                           "the work returns to the open card");
                  })
            .then("kupon-busy-wait", end_hold(ending, holder))
            .always("kupon-box", [&](QDialog* notice) { acknowledge(notice); });
        if (ending == Ending::LetGo)
            windows.then("kupon-dialog", [&](QDialog* picker) { click(button(picker, "PREUZMI")); });
        bool saved = false;
        EXPECT_NO_THROW(saved = ticketcard::KUPON1_("S"));
        EXPECT_TRUE(saved);
        EXPECT_TRUE(windows.done()) << "not shown: " << windows.left();
        EXPECT_TRUE(went_on) << "the card closed under the wait";
        EXPECT_TRUE(keyboard_up) << "no place was kept for the keyboard over the card";
        EXPECT_EQ(waits, 1);
        EXPECT_EQ(rad1_text("PRO_NALO_"), ending == Ending::LetGo ? "RN-77" : "RN-15");
        // The keyboards that came were the program's, and each has ended with the card.
        for (const OnboardOnBus::Report& r : onboard_->came())
            EXPECT_TRUE(app_test::KeyboardStandIn::ended(r.pid)) << "a keyboard stays after the card: " << r.pid << " " << r.args;
    }

    test_support::PrivateSessionBus bus_;
    std::unique_ptr<OnboardOnBus> onboard_;
    int tickets_ = 0;
    bool returned_ = false;
};

TEST_F(CardKeyboardWaitUnderX, TheWaitOverAMidCardKeyboardLeavesNoKeyboardTheBusStarted)
{
    // The machine's order stays while the change cannot be made; the picks change it last.
    for (const Ending ending : {Ending::GivenUp, Ending::PastTheBudget, Ending::GivenUp, Ending::PastTheBudget,
                                Ending::LetGo, Ending::LetGo}) {
        round(ending);
        EXPECT_TRUE(bus_.started_by_bus().empty()) << "the bus started a keyboard: " << bus_.started_by_bus().front();
        if (HasFatalFailure())
            return;
    }
    EXPECT_GE(onboard_->came().size(), 6U);
}

} // namespace
