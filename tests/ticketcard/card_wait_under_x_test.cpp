// The ticket card in a real window (an X server, with and without a window manager:
// tests/support/under_x.sh) while another program holds the register a look-up of the card
// reads: a code scanned into one of its fields, or the order change from its toolbar. The wait
// box takes the keyboard from the card (the card's fields lose the focus and the window its
// activation, as on the production panels), and the card stays open behind it. Let go while the
// box stands, the ticket gets the scanned row (the order picked); held past the budget, or given
// up with ODUSTANI, the ticket gets "*" (keeps its order) after the one notice; either way the
// card goes on and its EXIT saves the ticket. A code typed without Enter is looked up as the
// card's EXIT is tapped, and that tap closes the card. Keys and clicks go through the X server as a scanner's
// and a finger's do. Skipped outside an X server.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include "app/process.h"
#include "card_fixture.h"
#include "card_widgets.h"
#include "platform/gui_qt/driver.h"   // button()
#include "runtime/workarea.h"
#include "shifts/ticket_order.h"
#include "support/under_x.h"
#include "ticketcard/card.h"

namespace {

using test_support::Ending;
using test_support::ending_name;
using test_support::once;
using test_support::ShownWindows;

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

// A register picker of the card: the kind of card, the register it shows (with its index, as
// the register's own list left it), and the code field on whose row its button stands.
struct Picker {
    const char* name;
    const char* kind;
    const char* table;
    const char* index_key;
    const char* index;
    const char* field;
};

const Picker kPickers[] = {
    {"article picker", "S", "SP_ROBE.DBF", "", "", "GET_MAT_BAR_"},
    {"downtime reason picker", "Z", "ZASTOJI.DBF", "ZBRINV_", "ZASTOJI", "GET_MAT_BAR_"},
    {"workers picker", "P", "RADNICI.DBF", "G0_+RNAZIV_", "RADNICI", "GET_RAD_NIK_"},
};

// The picker's button right of a code field of the card, on its row.
QPushButton* picker_button(QWidget* card, const QWidget* field)
{
    QPushButton* nearest = nullptr;
    for (QPushButton* b : card->findChildren<QPushButton*>())
        if (b->isVisible() && b->y() == field->y() && b->x() > field->x() && (!nearest || b->x() < nearest->x()))
            nearest = b;
    return nearest;
}

class CardWaitUnderX : public test_support::UnderX<card_test::CardTest> {
protected:
    // Whether the card offers the article picker (the marker file in the program folder). Without
    // it, the focus goes from the article's code to the article's name, whose edit ends with a
    // refresh of the card, as on the production panels.
    void offer_article_picker(bool offered)
    {
        if (offered)
            std::ofstream(program_ / "sifarnik");
        else
            std::filesystem::remove(program_ / "sifarnik");
    }

    // A card of `kind` on a ticket of its own, `table` held by another program, and the
    // windows: the card's own steps (`on_card`), the window the work opens after the wait
    // (`next_window`, where there is one), the wait box (the hold ends as `ending` says) and
    // every notice (acknowledged with its OK). The card is saved by its EXIT, pressed once
    // `returned` holds with the card on top again (it must still be open then). The notices
    // shown are counted.
    void card_while_held(const char* kind, const char* table, Ending ending,
                         const std::function<void(QDialog*)>& on_card, const std::function<bool()>& returned,
                         const ShownWindows::Handler& next_window = {})
    {
        const test_support::BusyBudget budget = test_support::budget_for(ending);
        if (rt::SELECT("RAD1"))
            rt::DBCLOSEAREA();
        open_scratch({ticket_test::ticket(kind, "T" + std::to_string(++tickets_), 2)});
        rt::DBGOBOTTOM();   // this case's own ticket
        test_support::HeldUntilTried holder(table, false, 1 << 30);
        ASSERT_TRUE(holder.holding());
        bool went_on = false;
        int waits = 0;
        notices_ = 0;
        ShownWindows windows;
        windows.count("kupon-busy-wait", &waits)
            .then("kupon-dialog",
                  [&](QDialog* card) {
                      on_card(card);
                      // Once the work has returned and nothing stands over the card: it is still
                      // open and goes on; its EXIT saves the ticket.
                      once(card, [&, card] { return returned() && QApplication::activeModalWidget() == card; },
                           [&, card] {
                               went_on = card->isVisible();
                               button(card, "EXIT")->click();
                           },
                           "the work returns to the open card");
                  })
            .then("kupon-busy-wait", end_hold(ending, holder))
            .always("kupon-box", [&](QDialog* notice) {
                ++notices_;
                acknowledge(notice);
            });
        if (next_window)
            windows.then("kupon-dialog", next_window);
        bool saved = false;
        EXPECT_NO_THROW(saved = ticketcard::KUPON1_(kind));
        EXPECT_TRUE(saved);
        EXPECT_TRUE(windows.done()) << "not shown: " << windows.left();
        EXPECT_TRUE(went_on) << "the card closed under the wait";
        EXPECT_EQ(waits, 1);
        // Past the budget or given up: one notice says why, nothing more.
        if (ending != Ending::LetGo) {
            EXPECT_EQ(notices_, 1);
        }
    }

    // The look-up's field of the card opened by a tap on its button; `typing` runs once the
    // field takes the keys.
    void open_field(QDialog* card, const Lookup& l, std::function<void()> typing)
    {
        auto* field = card->findChild<QLineEdit*>(l.field);
        ASSERT_TRUE(field);
        QPushButton* opens = card_test::opening_button(card, field);
        ASSERT_TRUE(opens);
        click(opens);
        once(card, [field] { return field->hasFocus() && field->isEnabled(); }, std::move(typing),
             "the opened field takes the keys");
    }

    // The code scanned into the look-up's field (opened by a tap on its button) while the
    // register is held.
    void scan_while_held(const Lookup& l, Ending ending)
    {
        SCOPED_TRACE(std::string(l.name) + ", " + ending_name(ending));
        offer_article_picker(false);
        const auto scan = [&](QDialog* card) { open_field(card, l, [&] { type(l.scanned, true); }); };
        const auto looked_up = [&] {
            const std::string now = rad1_text(l.written);
            return now == l.row_value || now == "*";
        };
        card_while_held(l.kind, l.table, ending, scan, looked_up);
        EXPECT_EQ(rad1_text(l.written), ending == Ending::LetGo ? l.row_value : "*");
    }

    // The order change from the card's toolbar while the list of work orders is held: let go,
    // the order is picked in its picker and the machine's notice acknowledged.
    void order_change_while_held(Ending ending)
    {
        SCOPED_TRACE(std::string("order change, ") + ending_name(ending));
        bool returned = false;
        ticketcard::proc().entries.PROMENA_NALOGA_U_KUPONU = [&returned](int nn) {
            shifts::PROMENA_NALOGA_U_KUPONU(nn);
            returned = true;
        };
        const auto change = [&](QDialog* card) { click(button(card, "PROMENI;NALOG;KUPONA")); };
        const auto pick = [&](QDialog* picker) { click(button(picker, "PREUZMI")); };
        card_while_held("S", "NALOZI.DBF", ending, change, [&returned] { return returned; },
                        ending == Ending::LetGo ? ShownWindows::Handler(pick) : ShownWindows::Handler());
        EXPECT_EQ(rad1_text("PRO_NALO_"), ending == Ending::LetGo ? "RN-77" : "RN-15");
    }

    // A register picker's button tapped while its register is held: let go, the picker opens
    // and is left by its EXIT; the ticket keeps what it had.
    void picker_while_held(const Picker& p, Ending ending)
    {
        SCOPED_TRACE(std::string(p.name) + ", " + ending_name(ending));
        offer_article_picker(true);
        if (*p.index) {
            rt::AreaKeeper keep;
            ASSERT_TRUE(rt::USE(p.table, {.alias = "INDEXED", .shared = false})) << rt::last_error();
            ASSERT_TRUE(rt::INDEX_ON(p.index_key, p.index)) << rt::last_error();
            rt::DBCLOSEAREA();
        }
        bool returned = false;
        ticketcard::Entries& e = ticketcard::proc().entries;
        const ticketcard::Entries own = ticketcard::default_entries();
        const auto then_returned = [&returned](bool picked) {
            returned = true;
            return picked;
        };
        e.ARTIKLI_SIFARNIK = [&] { return then_returned(own.ARTIKLI_SIFARNIK()); };
        e.ZASTOJ_BROWSER = [&](bool registar) { return then_returned(own.ZASTOJ_BROWSER(registar)); };
        e.RADNICI_SIFARNIK = [&](const std::string& oznaka, const std::string& ime) {
            return then_returned(own.RADNICI_SIFARNIK(oznaka, ime));
        };
        std::string before;
        const auto tap = [&](QDialog* card) {
            before = rad1_text("MAT_NAME_") + "|" + rad1_text("RAD_NAME_");
            auto* field = card->findChild<QLineEdit*>(p.field);
            ASSERT_TRUE(field);
            QPushButton* opens = picker_button(card, field);
            ASSERT_TRUE(opens);
            returned = false;
            click(opens);
        };
        const auto leave = [&](QDialog* picker) { click(button(picker, "EXIT")); };
        card_while_held(p.kind, p.table, ending, tap, [&returned] { return returned; },
                        ending == Ending::LetGo ? ShownWindows::Handler(leave) : ShownWindows::Handler());
        EXPECT_EQ(rad1_text("MAT_NAME_") + "|" + rad1_text("RAD_NAME_"), before);
    }

    // A code typed into a look-up's field without Enter, then the card's EXIT tapped while the
    // register is held: the look-up runs as the field is left, before EXIT has the tap, and its
    // wait box takes the tap's release. Let go while the box stands, that one tap closes the
    // card with the row stored. Given up, the operator has answered the wait and its notice
    // since: the card stays open with "*" stored, and a tap on its EXIT closes it.
    void exit_after_typed_code(const Lookup& l, Ending ending)
    {
        SCOPED_TRACE(std::string(l.name) + ", " + ending_name(ending));
        offer_article_picker(false);
        const test_support::BusyBudget budget = test_support::budget_for(ending);
        if (rt::SELECT("RAD1"))
            rt::DBCLOSEAREA();
        open_scratch({ticket_test::ticket(l.kind, "T" + std::to_string(++tickets_), 2)});
        rt::DBGOBOTTOM();
        ASSERT_NE(rad1_text(l.written), "*");
        test_support::HeldUntilTried holder(l.table, false, 1 << 30);
        ASSERT_TRUE(holder.holding());
        int waits = 0;
        int taps = 0;
        notices_ = 0;
        const auto tap_exit = [&](QDialog* card) {
            ++taps;
            click(button(card, "EXIT"));
        };
        const auto type_and_leave = [&](QDialog* card) {
            open_field(card, l, [&, card] {
                type(l.scanned, false);
                tap_exit(card);
                if (ending == Ending::LetGo)
                    return;
                // Once the look-up has returned, the card is on top with its EXIT up again.
                QAbstractButton* exit = button(card, "EXIT");
                once(card,
                     [&, card, exit] {
                         return rad1_text(l.written) == "*" && QApplication::activeModalWidget() == card
                                && !exit->isDown();
                     },
                     [&, card] { tap_exit(card); }, "the card stays open after the notice");
            });
        };
        ShownWindows windows;
        windows.count("kupon-busy-wait", &waits)
            .then("kupon-dialog", type_and_leave)
            .then("kupon-busy-wait", end_hold(ending, holder))
            .always("kupon-box", [&](QDialog* notice) {
                ++notices_;
                acknowledge(notice);
            });
        bool saved = false;
        EXPECT_NO_THROW(saved = ticketcard::KUPON1_(l.kind));
        EXPECT_TRUE(saved);
        EXPECT_TRUE(windows.done()) << "not shown: " << windows.left();
        EXPECT_EQ(waits, 1);
        EXPECT_EQ(notices_, ending == Ending::LetGo ? 0 : 1);
        EXPECT_EQ(taps, ending == Ending::LetGo ? 1 : 2);
        EXPECT_EQ(rad1_text(l.written), ending == Ending::LetGo ? l.row_value : "*");
    }

    int tickets_ = 0;
    int notices_ = 0;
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

TEST_F(CardWaitUnderX, ATypedCodeLeftByTheTapOnExitIsLookedUpAndThatTapClosesTheCard)
{
    for (const Lookup& l : kLookups)
        for (const Ending ending : {Ending::LetGo, Ending::GivenUp})
            exit_after_typed_code(l, ending);
}

TEST_F(CardWaitUnderX, TheOrderChangeWhileTheOrdersAreHeldLeavesTheCardOpen)
{
    machine_with_orders();
    // The machine's order stays while the change cannot be made; the pick changes it last.
    for (const Ending ending : {Ending::PastTheBudget, Ending::GivenUp, Ending::LetGo})
        order_change_while_held(ending);
}

// Each register picker of the card, tapped while its register is held, whichever way the hold
// ends: the card stays open behind the wait and goes on; given up, one tap and one notice.
TEST_F(CardWaitUnderX, APickerWhileItsRegisterIsHeldLeavesTheCardOpen)
{
    for (const Picker& p : kPickers)
        for (const Ending ending : {Ending::LetGo, Ending::PastTheBudget, Ending::GivenUp})
            picker_while_held(p, ending);
}

} // namespace
