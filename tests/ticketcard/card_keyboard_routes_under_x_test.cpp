// The downtime card in real windows (an X server, with and without a window manager:
// tests/support/under_x.sh) with the on-screen keyboard across its middle, on a message bus of
// the test's own, while the same keyboard program runs for another session of this user (on
// that session's bus, as on a computer where several sessions work). The keyboard this program
// started stays its own to move: the wait box of the order change, and the worker's, the
// order's and the downtime reason's pickers the card opens stand clear of it, their text, rows
// and ways out in view, after TASTATURA is tapped again with the keyboard up and after twenty
// short waits (another program holds the list of work orders for one to three seconds, let go
// once it has seen the card try it that often). The keyboard stands where the program lays the
// windows out by, and the message bus starts none. Skipped outside an X server.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QLineEdit>
#include <QPushButton>

#include "app/keyboard.h"
#include "card_fixture.h"
#include "card_widgets.h"
#include "platform/gui/dialog.h"
#include "platform/gui_qt/driver.h"   // button()
#include "support/keyboard_on_screen.h"
#include "support/under_x.h"
#include "ticketcard/card.h"

namespace {

using test_support::once;
using test_support::ShownWindows;

// How the keyboard came to stand where it stands when the window opens.
enum class Before { TastaturaAgain, ShortWaits };

const char* before_name(Before b)
{
    return b == Before::TastaturaAgain ? "TASTATURA tapped again" : "twenty short waits";
}

// The card's ◀ on the row of its field `field`, right of it: the field's picker.
QPushButton* picker_button(QDialog* card, const char* field)
{
    auto* f = card->findChild<QLineEdit*>(field);
    if (!f)
        return nullptr;
    QPushButton* found = nullptr;
    for (QPushButton* b : card->findChildren<QPushButton*>())
        if (b->isVisible() && b->x() >= f->x() + f->width() - 1 && b->x() <= f->x() + f->width() + 60 &&
            b->geometry().contains(b->x() + 1, f->y() + f->height() / 2))
            found = b;
    return found;
}

class CardKeyboardRoutesUnderX : public test_support::UnderX<card_test::CardTest> {
protected:
    void SetUp() override
    {
        test_support::UnderX<card_test::CardTest>::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        keyboard_ = std::make_unique<test_support::KeyboardOnScreen>(program_);
        if (!keyboard_->up())
            GTEST_SKIP() << "dbus-daemon is missing (scripts/deps.sh installs it)";
        ticketcard::proc().entries = ticketcard::default_entries();
        machine_with_orders();
    }
    void TearDown() override
    {
        app::end_started_keyboards();
        keyboard_.reset();
        test_support::UnderX<card_test::CardTest>::TearDown();
    }

    // The card's order change while another program holds the list of work orders: the wait
    // box, then the order picker, which is left with EXIT; `then` once the work has returned to
    // the card. With `look`, the list is held until the wait box has been looked at, and the
    // picker is looked at too; else it is let go after `tries` of the card's tries (the box
    // is looked at where the keyboard settles before that).
    void order_change_held(ShownWindows& windows, QDialog* card, int tries, bool look, std::function<void()> then)
    {
        test_support::once_held(card, holder_, "NALOZI.DBF", look ? 1 << 30 : tries, [this, &windows, card, look, then] {
            windows.then("kupon-busy-wait", [this, look](QDialog* box) {
                ++waits_;
                keyboard_->expect_clear_then(box, "wait box", [this, look] {
                    if (look) {
                        looked_at_the_wait_ = true;
                        holder_->let_go();
                    }
                });
            });
            windows.then("kupon-dialog", [this, card, look, then](QDialog* picker) {
                const auto leave = [this, picker, card, then] {
                    click(button(picker, "EXIT"));
                    once(card, [card] { return test_support::back_on(card); }, then, "the work returns to the card");
                };
                if (look)
                    keyboard_->expect_clear_then(picker, "order picker", leave);
                else
                    leave();
            });
            click(button(card, "PROMENI;NALOG;KUPONA"));
        });
    }

    std::unique_ptr<test_support::KeyboardOnScreen> keyboard_;
    std::unique_ptr<test_support::HeldUntilTried> holder_;
    int waits_ = 0;
    bool looked_at_the_wait_ = false;
};

// The pickers of the card and the wait box of its order change opened after TASTATURA tapped
// again with the keyboard up over the card's middle (before each), and after twenty short
// waits over it (each wait box looked at as well): none of them under the keyboard.
TEST_F(CardKeyboardRoutesUnderX, WindowsOverTheCardStandClearOfItsKeyboard)
{
    for (const Before before : {Before::TastaturaAgain, Before::ShortWaits}) {
        SCOPED_TRACE(before_name(before));
        if (rt::SELECT("RAD1"))
            rt::DBCLOSEAREA();
        open_scratch({ticket_test::ticket("Z", "T" + std::to_string(static_cast<int>(before)), 2)});
        rt::DBGOBOTTOM();
        waits_ = 0;
        looked_at_the_wait_ = false;
        std::vector<std::string> opened;
        ShownWindows windows(600000);
        windows.always("kupon-box", [&](QDialog* notice) { acknowledge(notice); });
        // The pickers in turn, each after what `before` names, then EXIT.
        const char* const pickers[] = {"GET_SEF_SME_", "GET_MAT_BAR_", ""};   // "": the order change
        std::function<void(QDialog*, std::size_t)> next;
        std::function<void(QDialog*, int, std::function<void()>)> rounds;
        rounds = [&](QDialog* card, int left, std::function<void()> done) {
            if (left == 0) {
                done();
                return;
            }
            // Holds of 50 to 150 of the card's tries, 20 ms apart: one to three seconds.
            const int tries = 50 + (left * 37) % 101;
            order_change_held(windows, card, tries, false, [&, card, left, done] { rounds(card, left - 1, done); });
        };
        next = [&](QDialog* card, std::size_t at) {
            if (at == std::size(pickers)) {
                click(button(card, "EXIT"));
                return;
            }
            const auto open = [&, card, at] {
                const char* field = pickers[at];
                if (!*field) {
                    opened.push_back("order picker");
                    order_change_held(windows, card, 0, true, [&, card, at] { next(card, at + 1); });
                    return;
                }
                QPushButton* opens = picker_button(card, field);
                ASSERT_TRUE(opens) << field;
                opened.push_back(field);
                windows.then("kupon-dialog", [&, card, at](QDialog* picker) {
                    keyboard_->expect_clear_then(picker, std::string("picker of ") + pickers[at], [&, card, at, picker] {
                        click(button(picker, "EXIT"));
                        once(card, [card] { return test_support::back_on(card); },
                             [&, card, at] { next(card, at + 1); }, "the picker closes");
                    });
                });
                click(opens);
            };
            if (before == Before::TastaturaAgain) {
                click(button(card, "TASTATURA"));
                once(card, [this] { return keyboard_->settled(); }, open, "the keyboard shown again");
            } else if (at == 0) {
                rounds(card, 20, open);
            } else {
                open();
            }
        };
        windows.then("kupon-dialog", [&](QDialog* card) {
            // The date of the downtime's end opened for typing and the keyboard asked for: it stands across the
            // card's middle.
            auto* field = card->findChild<QLineEdit*>("GET_MAT_DATO_");
            ASSERT_TRUE(field);
            QPushButton* opens = card_test::opening_button(card, field);
            ASSERT_TRUE(opens);
            click(opens);
            once(card, [field] { return field->hasFocus() && field->isEnabled(); },
                 [&, card] {
                     const std::size_t before_up = keyboard_->onboard().came().size();
                     click(button(card, "TASTATURA"));
                     once(card,
                          [&, before_up] {
                              return keyboard_->onboard().came().size() > before_up && keyboard_->settled();
                          },
                          [&, card] {
                              const gui::Geometry k = gui::keyboard_area();
                              EXPECT_GT(k.y, 0) << "the keyboard is not across the card's middle";
                              EXPECT_LT(k.y + k.height, 768) << "the keyboard is not across the card's middle";
                              next(card, 0);
                          },
                          "the keyboard comes over the card");
                 },
                 "the opened field takes the keys");
        });
        EXPECT_NO_THROW(ticketcard::KUPON1_("Z"));
        EXPECT_TRUE(windows.done()) << "not shown: " << windows.left();
        EXPECT_EQ(opened.size(), std::size(pickers));
        EXPECT_EQ(waits_, before == Before::ShortWaits ? 20 + 1 : 1);
        EXPECT_TRUE(looked_at_the_wait_) << "the wait box of the order change was not looked at";
        EXPECT_EQ(gui::keyboard_area().width, 0) << "the keyboard stays after the card";
        EXPECT_TRUE(keyboard_->bus().started_by_bus().empty())
            << "the bus started a keyboard: " << keyboard_->bus().started_by_bus().front();
        EXPECT_TRUE(keyboard_->others_runs()) << "the other session's keyboard was ended";
        holder_.reset();
        if (HasFatalFailure())
            return;
    }
}

} // namespace
