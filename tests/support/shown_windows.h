#pragma once
// The windows a test in a real X server meets, handled as they come (tests/support/under_x.sh
// runs such tests): each window shown is told to the handler of its object name (the pack's
// "kupon-dialog", "kupon-busy-wait", "kupon-box" ...), the first handler of that name first; a
// handler runs from the event loop once the window has the keyboard (a window manager gives it
// a moment after the window appears). What follows in the test waits for the windows' own
// progress, never for a clock.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "platform/gui/backend.h"
#include "platform/gui_qt/qt_loops.h"
#include "support/held_until_tried.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace test_support {

// Runs `act` from the event loop once `ready` holds (looked at every 20 ms); after `patience`
// (the X server and a window manager are slow on a busy computer) it runs anyway and the test
// fails with `what`.
inline void once(QObject* context, std::function<bool()> ready, std::function<void()> act, const std::string& what,
                 int patience_ms = 30000)
{
    auto* timer = new QTimer(context);
    auto waited = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, context, [=] {
        *waited += 20;
        const bool met = ready();
        if (!met && *waited < patience_ms)
            return;
        timer->stop();
        timer->deleteLater();
        EXPECT_TRUE(met) << what;
        act();
    });
    timer->start(20);
}

// Whether the window has the keyboard (or is gone: nothing is waited for then).
inline bool has_keyboard(const QWidget* window)
{
    return !window->isVisible() || QApplication::activeWindow() == window;
}

// Whether the work has returned to `window`: it is the modal window on top again, and the
// loop running is its own (the work of a window closed over it has returned too, with what it
// held; a timer may run from a closing window's loop a moment after it has gone).
inline bool back_on(const QWidget* window)
{
    const std::vector<gui::OpenDialog*>& open = gui::open_dialogs();
    return QApplication::activeModalWidget() == window && !open.empty() && !open.back()->closed &&
           open.back()->depth == gui_qt::loop_depth();
}

// Runs `act` from the event loop once another program (`holder`) holds `table` alone, to let go
// after `tries` of the program's tries; asked again while the program still has the table open
// (it may, a moment after the work that used it has returned to the window beneath).
inline void once_held(QObject* context, std::unique_ptr<HeldUntilTried>& holder, const std::string& table, int tries,
                      std::function<void()> act)
{
    once(context,
         [&holder, table, tries] {
             holder.reset();
             holder = std::make_unique<HeldUntilTried>(table, false, tries);
             return holder->holding();
         },
         std::move(act), "another program holds " + table);
}

// The middle of a widget on the screen.
inline QPoint screen_middle(const QWidget* w)
{
    return w->mapToGlobal(w->rect().center());
}

class ShownWindows : public QObject {
public:
    using Handler = std::function<void(QDialog*)>;

    // A fault that leaves a window open fails the test after `patience` rather than hanging it.
    explicit ShownWindows(int patience_ms = 180000)
    {
        qApp->installEventFilter(this);
        QTimer::singleShot(patience_ms, this, [this] {
            ADD_FAILURE() << "a window was left open; not shown: " << left() << "; on the screen: " << on_screen();
            qApp->closeAllWindows();
        });
    }
    ~ShownWindows() override { qApp->removeEventFilter(this); }

    // The next window of this object name shown goes to `handler`.
    ShownWindows& then(const std::string& name, Handler handler)
    {
        once_[name].push_back(std::move(handler));
        return *this;
    }
    // Every window of this object name shown without a handler of its own goes to `handler`.
    ShownWindows& always(const std::string& name, Handler handler)
    {
        always_[name] = std::move(handler);
        return *this;
    }
    // The windows shown now: object name, title, and which has the keyboard and which is the
    // modal one on top.
    static std::string on_screen()
    {
        std::string all = "loops " + std::to_string(gui_qt::loop_depth()) + "; dialogs:";
        for (const gui::OpenDialog* d : gui::open_dialogs())
            all += " [" + d->title + " at " + std::to_string(d->depth) + (d->close_requested ? " closing" : "") + "]";
        all += "; windows: ";
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                all += "[" + w->objectName().toStdString() + " \"" + w->windowTitle().toStdString() + "\"" +
                       (w == QApplication::activeWindow() ? " keyboard" : "") +
                       (w == QApplication::activeModalWidget() ? " modal" : "") + "] ";
        return all;
    }
    // Counts the windows of this object name as they are shown (handled or not).
    ShownWindows& count(const std::string& name, int* shown)
    {
        counts_[name] = shown;
        return *this;
    }
    // Whether every handler given with then() has had its window.
    bool done() const { return left().empty(); }
    // The object names of the windows still awaited by then(), one for each handler.
    std::string left() const
    {
        std::string names;
        for (const auto& [name, handlers] : once_)
            for (std::size_t i = 0; i < handlers.size(); ++i)
                names += (names.empty() ? "" : " ") + name;
        return names;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (event->type() != QEvent::Show || !dialog || !dialog->isWindow())
            return false;
        const std::string name = dialog->objectName().toStdString();
        if (auto counted = counts_.find(name); counted != counts_.end())
            ++*counted->second;
        Handler handler;
        if (auto it = once_.find(name); it != once_.end() && !it->second.empty()) {
            handler = std::move(it->second.front());
            it->second.pop_front();
        } else if (auto all = always_.find(name); all != always_.end()) {
            handler = all->second;
        } else {
            return false;
        }
        QPointer<QDialog> shown(dialog);
        once(dialog, [shown] { return !shown || has_keyboard(shown); },
             [shown, handler] {
                 if (shown && shown->isVisible())
                     handler(shown);
             },
             "the window " + name + " takes the keyboard");
        return false;
    }

private:
    std::map<std::string, std::deque<Handler>> once_;
    std::map<std::string, Handler> always_;
    std::map<std::string, int*> counts_;
};

} // namespace test_support
