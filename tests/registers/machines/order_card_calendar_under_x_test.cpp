// The work order's card in real windows (an X server, with and without a window manager:
// tests/support/under_x.sh), opened as an operator opens it from the register's list, with the
// on-screen keyboard asked for over the main window (FIRMA, "Aktiviraj virtuelnu tastaturu"),
// on a message bus of the test's own, while the same keyboard program runs for another session
// of this user (on that session's bus). The keyboard comes with the card and stays the
// program's to move: the calendar opened from the card's first date stands clear of it, its
// weeks and OK and Odustani in view; so it does after twenty short waits for the register
// (another program holds it for one to three seconds, let go once it has seen the program try
// it that often). Skipped outside an X server.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include <QAbstractButton>
#include <QTableView>
#include <QToolButton>

#include "app/keyboard.h"
#include "app/process.h"
#include "platform/gui/dialog.h"
#include "platform/gui_qt/driver.h"   // button()
#include "platform/osnovkax/style.h"
#include "registers/demo_registers.h"
#include "registers/orders/orders_window.h"
#include "support/app_fixture.h"
#include "support/keyboard_on_screen.h"
#include "support/under_x.h"

namespace {

using test_support::once;
using test_support::ShownWindows;

class OrderCardCalendarUnderX : public test_support::UnderX<app_test::DataFolderTest> {
protected:
    void prepare() override
    {
        osnovkax::I2018(app::proc().program.style.base);
        registers_test::make_demo_registers();
    }
    void SetUp() override
    {
        test_support::UnderX<app_test::DataFolderTest>::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        keyboard_ = std::make_unique<test_support::KeyboardOnScreen>(program_);
        if (!keyboard_->up())
            GTEST_SKIP() << "dbus-daemon is missing (scripts/deps.sh installs it)";
    }
    void TearDown() override
    {
        app::end_started_keyboards();
        keyboard_.reset();
        test_support::UnderX<app_test::DataFolderTest>::TearDown();
    }

    // Presses `caption` of `window` once the work is back on it. Pressed through Qt: a window
    // manager may keep the frame of the window closed over it on top a moment longer.
    void when_on_top(QDialog* window, const char* caption)
    {
        once(window, [window] { return test_support::back_on(window); },
             [window, caption] { button(window, caption)->click(); }, std::string("back to ") + caption);
    }

    std::unique_ptr<test_support::KeyboardOnScreen> keyboard_;
    std::unique_ptr<test_support::HeldUntilTried> holder_;
};

TEST_F(OrderCardCalendarUnderX, TheCalendarStandsClearOfTheKeyboardThatCameWithTheCard)
{
    for (const int waits : {0, 20}) {
        SCOPED_TRACE(waits ? "after twenty short waits" : "the keyboard asked for over the main window");
        // The main window: its buttons from its top to its bottom leave the keyboard no room.
        gui::GetList main;
        const std::pair<const char*, gui::Action> buttons[] = {
            {"TASTATURA", [] { app::TASTATURA(); }},
            {"NALOZI", [] { registers::orders::NALOZI_BROWSER(false); }},
            {"KRAJ", [&main] { gui::DC_READGUIEVENT(6, main); }},
        };
        int row = 20;
        for (const auto& [caption, action] : buttons) {
            main.push_back(gui::Element{.kind = gui::DCPUSHBUTTON, .caption = caption, .row = double(row), .col = 40,
                                        .width = 400, .height = 60, .action = action, .pixels = true});
            row += 300;
        }
        QDialog* main_window = nullptr;
        int shown_waits = 0;
        bool looked = false;
        ShownWindows windows(300000);
        windows.count("kupon-busy-wait", &shown_waits);
        // The card and the calendar opened from it.
        const auto card_and_calendar = [&] {
            windows.then("kupon-dialog", [&](QDialog* card) {
                // The keyboard up over the card; the first date's calendar button in view beside it.
                auto* calendar = card->findChild<QToolButton*>("GET_DATUM__popup");
                ASSERT_TRUE(calendar);
                once(card, [&] { return !keyboard_->now().isEmpty() && keyboard_->settled(); },
                     [&, card, calendar] {
                         const QRect at(calendar->mapToGlobal(QPoint(0, 0)), calendar->size());
                         EXPECT_FALSE(keyboard_->now().intersects(at)) << "the calendar's button is under the keyboard";
                         click(calendar);
                     },
                     "the keyboard comes with the card");
            });
            windows.then("kupon-calendar", [&](QDialog* calendar) {
                QDialog* card = qobject_cast<QDialog*>(calendar->parentWidget()->window());
                ASSERT_TRUE(card);
                keyboard_->expect_clear_then(calendar, "calendar", [&, calendar, card] {
                    looked = true;
                    QDialog* list = qobject_cast<QDialog*>(card->parentWidget()->window());
                    click(button(calendar, "Odustani"));
                    when_on_top(card, "OK");
                    when_on_top(list, "EXIT");
                    when_on_top(main_window, "KRAJ");
                });
            });
        };
        // The register's list opened, behind a wait of the register held for `left` more rounds
        // first: left with EXIT, or its first order's card opened.
        std::function<void(int)> open_list;
        open_list = [&](int left) {
            // The list is tapped through Qt: a window manager may keep the main window over it a
            // moment after a wait box (whose owner it is) has closed.
            const auto open = [&, left] {
                windows.then("kupon-dialog", [&, left](QDialog* list) {
                    if (left > 0) {
                        button(list, "EXIT")->click();
                        once(main_window, [&] { return test_support::back_on(main_window); },
                             [&, left] { open_list(left - 1); }, "back on the main window");
                        return;
                    }
                    auto* view = list->findChild<QTableView*>();
                    ASSERT_TRUE(view);
                    view->setCurrentIndex(view->model()->index(0, 0));
                    card_and_calendar();
                    button(list, "IZMENI")->click();
                });
                click(button(main_window, "NALOZI"));
            };
            // Holds of 50 to 150 of the program's tries, 20 ms apart: one to three seconds.
            if (left > 0)
                test_support::once_held(main_window, holder_, "NALOZI.DBF", 50 + (left * 37) % 101, open);
            else
                open();
        };
        windows.then("kupon-dialog", [&](QDialog* d) {
            main_window = d;
            click(button(d, "TASTATURA"));
        });
        windows.then("kupon-box", [&](QDialog* note) {   // the keyboard comes with the next window
            acknowledge(note);
            once(main_window, [&] { return test_support::back_on(main_window); },
                 [&] { open_list(waits); }, "back on the main window");
        });
        windows.always("kupon-box", [&](QDialog* notice) { acknowledge(notice); });
        gui::DialogOptions options;
        options.title = "GLAVNI PROZOR";
        options.geometry = gui::Geometry{0, 0, 1366, 728};
        gui::DC_READGUI(main, options);
        EXPECT_TRUE(windows.done()) << "not shown: " << windows.left();
        EXPECT_TRUE(looked);
        EXPECT_EQ(shown_waits, waits);
        EXPECT_EQ(gui::keyboard_area().width, 0) << "the keyboard stays after the card";
        EXPECT_TRUE(keyboard_->bus().started_by_bus().empty()) << "the bus started a keyboard";
        EXPECT_TRUE(keyboard_->others_runs()) << "the other session's keyboard was ended";
        holder_.reset();
        app::end_started_keyboards();   // asked for over the main window, it would come with the next
        if (HasFatalFailure())
            return;
    }
}

} // namespace
