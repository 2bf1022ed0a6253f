#pragma once
// The event loops this program runs: their depth, by which the windows' actions are told apart
// (gui::ActionArea): one delivered from a window's own loop, or from a loop that work under
// way spins over it (a box, a wait, a progress bar, a window opened over it); and what the
// program's own code run from an event inside them throws, which never crosses Qt's event
// handling: the loop ends and the exception is thrown on once it has returned.
#include <cstddef>
#include <functional>

#include <QEventLoop>

class QDialog;

namespace gui_qt {

// Qt's loops running now (a window's, a box's or a calendar's exec, and those of the report
// engine's windows), and the handlings of events on the way counted by EventsOnTheWay.
std::size_t loop_depth();

// Runs the window's loop (its exec) until it closes, and gives exec's result. What code of
// the program run from an event meanwhile throws (guarded) closes the window, and is thrown
// on here once exec has returned.
int run_loop(QDialog& window);

// Runs code of the program (its work, a hook, a caller's callback) from an event: a timer, a
// signal, an event filter. What it throws is kept by the innermost loop of this program
// running now (run_loop, or events handled on the way), which ends, and is thrown on once that
// loop has returned; a later one meanwhile is dropped for the first. Thrown outside every such
// loop, it is thrown on when the next one returns.
void guarded(const std::function<void()>& code);

// While it lives, the events handled on the way (a notice or a progress bar painted, the
// type-ahead cleared) count as one more loop.
class EventsOnTheWay {
public:
    EventsOnTheWay();
    ~EventsOnTheWay();
    EventsOnTheWay(const EventsOnTheWay&) = delete;
    EventsOnTheWay& operator=(const EventsOnTheWay&) = delete;

    // Handles the events waiting now (for at most `max_ms` milliseconds where given), then
    // throws on what code of the program run from one of them threw (guarded).
    void handle(QEventLoop::ProcessEventsFlags flags, int max_ms = -1);
};

} // namespace gui_qt
