#pragma once
// The on-screen keyboard of a test in real windows (tests/support/under_x.sh): the stand-in for
// onboard named in the library's settings, on a message bus of the test's own, while the same
// program runs for another session of this user on that session's bus (as on a computer where
// several sessions work); where the keyboard of this screen stands now, and what of a window it
// covers.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <QDialog>
#include <QLabel>
#include <QRect>
#include <QTableView>

#include "platform/gui/dialog.h"
#include "support/dock_picture.h"
#include "support/onboard_on_bus.h"
#include "support/shown_windows.h"

namespace test_support {

class KeyboardOnScreen {
public:
    // The keyboard program written into `folder` and named in the settings; the other
    // session's keyboard started. Nothing where a bus does not run (up()).
    explicit KeyboardOnScreen(const std::filesystem::path& folder)
    {
        if (!up())
            return;
        onboard_ = std::make_unique<OnboardOnBus>(folder);
        other_ = onboard_->start_in_another_session(others_);
    }
    ~KeyboardOnScreen()
    {
        if (other_.pid > 0)
            OnboardOnBus::end_in_another_session(other_.pid);
    }
    KeyboardOnScreen(const KeyboardOnScreen&) = delete;
    KeyboardOnScreen& operator=(const KeyboardOnScreen&) = delete;

    // Whether both buses run (dbus-daemon is there).
    bool up() const { return bus_.up() && others_.up(); }
    const OnboardOnBus& onboard() const { return *onboard_; }
    const PrivateSessionBus& bus() const { return bus_; }
    // Whether the other session's keyboard runs on.
    bool others_runs() const { return other_.pid > 0 && OnboardOnBus::runs(other_.pid); }

    // The keyboard of this screen that stands now: the last that came on this session's bus
    // and runs (none: an empty place).
    QRect now() const
    {
        QRect now;
        for (const OnboardOnBus::Report& r : onboard_->came())
            if (r.pid != other_.pid && OnboardOnBus::runs(r.pid))
                now = app_test::dock_of(r.args);
        return now;
    }
    // Whether the keyboard stands where the program lays the windows out by: none, or the one
    // that runs at the place the program gave it (a keyboard the program moved has come up
    // there).
    bool settled() const
    {
        const gui::Geometry k = gui::keyboard_area();
        const QRect known(k.x, k.y, k.width, k.height);
        return known.isEmpty() || now() == known;
    }

    // What of `window` the keyboard standing now covers: its buttons and entries, its list's
    // rows (a calendar's weeks) and its text, one a line ("" for nothing); and a keyboard
    // standing where the program does not know it to. The picture `picture` shows them.
    std::string covered(QDialog* window, const std::string& picture) const
    {
        const QRect dock = now();
        const gui::Geometry k = gui::keyboard_area();
        const QRect known(k.x, k.y, k.width, k.height);
        std::string out;
        if (!dock.isEmpty() && dock != known)
            out += "\n  the keyboard stands at " + describe(dock) + ", the windows are laid out by " + describe(known);
        for (const std::string& c : app_test::covered_by(dock, window))
            out += "\n  " + c;
        const auto seen = [](const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); };
        if (auto* view = window->findChild<QTableView*>(); view && dock.intersects(seen(view->viewport())))
            out += "\n  the rows at " + describe(seen(view->viewport()));
        if (auto* text = window->findChild<QLabel*>("kupon-box-text"); text && dock.intersects(seen(text)))
            out += "\n  the text at " + describe(seen(text));
        app_test::save_dock_picture(window, dock, picture);
        return out;
    }

    // Once the keyboard has settled, expects it to cover nothing of `window` (the `what`), then
    // runs `then`.
    void expect_clear_then(QDialog* window, const std::string& what, std::function<void()> then) const
    {
        once(window, [this] { return settled(); },
             [this, window, what, then] {
                 std::string picture = what;
                 for (char& c : picture)
                     if (c == ' ')
                         c = '-';
                 EXPECT_EQ(covered(window, "keyboard-over-" + picture), "") << "the keyboard over the " << what
                                                                             << " covers";
                 then();
             },
             "the keyboard comes where the program put it, over the " + what);
    }

private:
    PrivateSessionBus others_{false};
    PrivateSessionBus bus_;
    std::unique_ptr<OnboardOnBus> onboard_;
    OnboardOnBus::Report other_;
};

} // namespace test_support
