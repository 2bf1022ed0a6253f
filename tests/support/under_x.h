#pragma once
// A fixture whose screens run in real windows of an X server (tests/support/under_x.sh starts
// one, with or without a window manager), driven by a keyboard and a pointer through the X
// server, and the endings of another program's hold of a table the screens wait for. Skipped
// where the tests run without an X server or the keyboard cannot be had.
#include <gtest/gtest.h>

#include <QDialog>
#include <QGuiApplication>
#include <QPushButton>
#include <QWidget>

#include <chrono>
#include <string>
#include <thread>

#include "runtime/busy_wait.h"
#include "support/busy_budget.h"
#include "support/held_until_tried.h"
#include "support/qt_widgets.h"
#include "support/shown_windows.h"
#include "support/x_keyboard.h"

namespace test_support {

// How another program's hold ends while the wait box stands: it lets go, the wait's budget is
// spent (KUPON_BUSY_WAIT_MS shortens it), or the operator gives up with ODUSTANI.
enum class Ending { LetGo, PastTheBudget, GivenUp };

inline const char* ending_name(Ending e)
{
    return e == Ending::LetGo ? "let go" : e == Ending::PastTheBudget ? "past the budget" : "ODUSTANI";
}

// The budget of the waits for an ending: a minute, so that the box stands however slow the
// computer is; the hold ends by the test long before (past the budget: what is left of it is
// cut to nothing while the box stands, see end_hold).
inline BusyBudget budget_for(Ending)
{
    return BusyBudget("60000");
}

template <class Base>
class UnderX : public app_test::InQtWidgets<Base> {
protected:
    void SetUp() override
    {
        app_test::InQtWidgets<Base>::SetUp();
        if (::testing::Test::IsSkipped() || ::testing::Test::HasFatalFailure())
            return;
        if (QGuiApplication::platformName() != "xcb")
            GTEST_SKIP() << "runs in an X server (tests/support/under_x.sh)";
        if (!keyboard_.usable())
            GTEST_SKIP() << "libX11 or libXtst is missing, or the display cannot be reached";
    }

    // A tap in the middle of the widget, and a text typed (a scanner's barcode). What the
    // program asked of the X server (a box unmapped, a window mapped) is done there first, so
    // the tap or the keys go where the program's windows stand now (not to a box it has just
    // closed).
    // Before a tap, the widget's window is waited for until it is the one on top there (a
    // window manager may still show the frame of a window just closed over it).
    void click(const QWidget* w) const
    {
        QGuiApplication::sync();
        const QPoint at = screen_middle(w);
        const unsigned long window = static_cast<unsigned long>(w->window()->winId());
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!keyboard_.on_top_at(window, at.x(), at.y())) {
            if (std::chrono::steady_clock::now() > until) {
                ADD_FAILURE() << "another window stays over " << w->window()->windowTitle().toStdString();
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        keyboard_.click(at.x(), at.y());
    }
    void type(const std::string& text, bool enter) const
    {
        QGuiApplication::sync();
        keyboard_.type(text, enter);
    }

    // A notice taken note of: a tap on its OK (a tap lands where the finger is, whichever
    // window has the keyboard; without a window manager that may be none).
    void acknowledge(QDialog* notice) const
    {
        for (QPushButton* b : notice->findChildren<QPushButton*>())
            if (b->isVisible() && b->text() == "OK") {
                click(b);
                return;
            }
        ADD_FAILURE() << "the notice " << notice->windowTitle().toStdString() << " has no OK";
    }

    // What is done in the wait box for the table `holder` holds: let go, the budget spent (the
    // wait's deadline set to now: its next attempt is its last), or ODUSTANI tapped.
    ShownWindows::Handler end_hold(Ending ending, HeldUntilTried& holder) const
    {
        return [this, ending, &holder](QDialog* box) {
            if (ending == Ending::LetGo) {
                holder.let_go();
            } else if (ending == Ending::PastTheBudget) {
                const BusyBudget spent("1");
                rt::renew_busy_wait();
            } else {
                click(box->findChild<QPushButton*>("kupon-busy-wait-give-up"));
            }
        };
    }

    XKeyboard keyboard_;
};

} // namespace test_support
