// A code scanned into the ticket card in a real window (an X server, with and without a window
// manager: tests/support/under_x.sh) while another program holds the register it is looked up in: the
// wait box takes the keyboard from the card (the card's fields lose the focus and the window its
// activation, as on the production panels), and the card stays open behind it. Let go while the
// box stands, the ticket gets the scanned row; held past the budget, or given up with ODUSTANI,
// it gets "*" after the notice; either way the card goes on and its EXIT saves the ticket.
// Keys and clicks go through the X server as a scanner's and a finger's do. Skipped outside an
// X server.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "card_fixture.h"
#include "card_widgets.h"
#include "platform/gui_qt/driver.h"
#include "runtime/workarea.h"
#include "support/busy_budget.h"
#include "support/held_until_tried.h"
#include "support/qt_widgets.h"
#include "support/x_keyboard.h"
#include "ticketcard/card.h"

namespace {

// A look-up of the card: the kind of card, the register it reads, the code field, what is
// scanned, and a field of the ticket with what it holds once the row is found.
struct Lookup {
    const char* name;
    const char* kind;
    const char* table;
    const char* field;
    const char* scanned;
    const char* written;
    const char* row_value;
};

const Lookup kLookups[] = {
    {"article", "S", "SP_ROBE.DBF", "GET_MAT_BAR_", "531", "MAT_NAME_", "LIM 2MM"},
    {"downtime reason", "Z", "ZASTOJI.DBF", "GET_MAT_BAR_", "7", "MAT_NAME_", "KVAR MOTORA"},
    {"shift chief", "S", "RADNICI.DBF", "GET_SEF_SME_", "7", "SEF_NAME_", "PETAR PETROVIĆ"},
    {"operator", "M", "RADNICI.DBF", "GET_RAD_NIK_", "7", "RAD_NAME_", "PETAR PETROVIĆ"},
};

// How the hold ends: let go while the box stands, past the wait's budget, or given up.
enum class Ending { LetGo, PastTheBudget, GivenUp };

// Runs `act` from the event loop once `ready` holds (looked at every 20 ms); after `patience`
// (the X server and a window manager are slow on a busy computer) it runs anyway and the test
// fails with `what`. `ready` met: the progress of the windows, never a clock, drives the test.
void once(QObject* context, std::function<bool()> ready, std::function<void()> act, const std::string& what,
          int patience_ms = 30000)
{
    auto* timer = new QTimer(context);
    auto* waited = new int(0);
    QObject::connect(timer, &QTimer::timeout, context, [=] {
        *waited += 20;
        const bool met = ready();
        if (!met && *waited < patience_ms)
            return;
        timer->stop();
        timer->deleteLater();
        delete waited;
        EXPECT_TRUE(met) << what;
        act();
    });
    timer->start(20);
}

// The middle of a widget on the screen.
QPoint middle(const QWidget* w)
{
    return w->mapToGlobal(w->rect().center());
}

class CardWaitUnderX : public app_test::InQtWidgets<card_test::CardTest> {
protected:
    void SetUp() override
    {
        InQtWidgets::SetUp();
        if (QGuiApplication::platformName() != "xcb")
            GTEST_SKIP() << "runs in an X server (tests/support/under_x.sh)";
        if (!keyboard_.usable())
            GTEST_SKIP() << "libX11 or libXtst is missing, or the display cannot be reached";
    }

    // The box or the card a window system has given the keyboard to.
    static bool active(QWidget* window) { return !window->isVisible() || QApplication::activeWindow() == window; }

    // The card of the look-up's kind is opened, its field opened by a tap on its button, the code
    // scanned into it while the register is held, and the hold ends as `ending` says.
    void scan_while_held(const Lookup& l, Ending ending)
    {
        SCOPED_TRACE(std::string(l.name) + (ending == Ending::LetGo           ? ", let go"
                                            : ending == Ending::PastTheBudget ? ", past the budget"
                                                                              : ", ODUSTANI"));
        const test_support::BusyBudget budget(ending == Ending::PastTheBudget ? "1500" : "60000");
        if (rt::SELECT("RAD1"))
            rt::DBCLOSEAREA();
        open_scratch({ticket_test::ticket(l.kind, "T" + std::to_string(++tickets_), 2)});
        rt::DBGOBOTTOM();   // this look-up's own ticket
        test_support::HeldUntilTried holder(l.table, false, 1 << 30);
        ASSERT_TRUE(holder.holding());
        QDialog* card = nullptr;
        bool went_on = false;
        Driver driver;
        driver.then([&](QDialog* d) {
            card = d;
            auto* field = d->findChild<QLineEdit*>(l.field);
            ASSERT_TRUE(field);
            QPushButton* opens = card_test::opening_button(d, field);
            ASSERT_TRUE(opens);
            once(d, [d] { return active(d); }, [&, opens, field] {
                keyboard_.click(middle(opens).x(), middle(opens).y());
                once(card, [field] { return field->hasFocus() && field->isEnabled(); },
                     [&] { keyboard_.type(l.scanned, true); }, "the opened field takes the keys");
            }, "the card takes the keyboard");
            // Once the look-up has returned and nothing stands over the card: the card is still
            // open and goes on; its EXIT saves the ticket.
            once(d,
                 [&, d] {
                     const std::string now = rad1_text(l.written);
                     return QApplication::activeModalWidget() == d && (now == l.row_value || now == "*");
                 },
                 [&, d] {
                     went_on = d->isVisible();
                     button(d, "EXIT")->click();
                 },
                 "the look-up returns to the open card");
        });
        driver.then([&](QDialog* box) {
            EXPECT_EQ(box->objectName().toStdString(), "kupon-busy-wait");
            // The box has the keyboard: the card's fields lost the focus to it.
            once(box, [box] { return active(box); }, [&, box] {
                if (ending == Ending::LetGo)
                    holder.let_go();
                else if (ending == Ending::GivenUp)
                    if (auto* give_up = box->findChild<QPushButton*>("kupon-busy-wait-give-up"))
                        keyboard_.click(middle(give_up).x(), middle(give_up).y());
            }, "the wait box takes the keyboard");
        });
        if (ending != Ending::LetGo)
            driver.then([&](QDialog* notice) {
                once(notice, [notice] { return active(notice); },
                     [&] { keyboard_.press(test_support::XKeyboard::kReturn); }, "the notice takes the keyboard");
            });
        bool saved = false;
        EXPECT_NO_THROW(saved = ticketcard::KUPON1_(l.kind));
        EXPECT_TRUE(saved);
        EXPECT_TRUE(driver.done());
        EXPECT_TRUE(went_on) << "the card closed under the wait";
        EXPECT_EQ(rad1_text(l.written), ending == Ending::LetGo ? l.row_value : "*");
    }

    test_support::XKeyboard keyboard_;
    int tickets_ = 0;
};

TEST_F(CardWaitUnderX, AScanWhileTheRegisterIsHeldForAMomentStoresTheScannedRow)
{
    for (const Lookup& l : kLookups)
        scan_while_held(l, Ending::LetGo);
}

TEST_F(CardWaitUnderX, AScanWhileTheRegisterIsHeldPastTheBudgetStoresTheMarkAndTheCardGoesOn)
{
    for (const Lookup& l : kLookups)
        scan_while_held(l, Ending::PastTheBudget);
}

TEST_F(CardWaitUnderX, AScanGivenUpInTheWaitStoresTheMarkAndTheCardGoesOn)
{
    for (const Lookup& l : kLookups)
        scan_while_held(l, Ending::GivenUp);
}

} // namespace
