#pragma once
// The depth of event loops running now, by which the windows' actions are told apart
// (gui::ActionArea): one delivered from a window's own loop, or from a loop that work under
// way spins over it (a box, a wait, a progress bar, a window opened over it).
#include <cstddef>

namespace gui_qt {

// Qt's loops running now (a window's, a box's or a calendar's exec, and those of the report
// engine's windows), and the handlings of events on the way counted by EventsOnTheWay.
std::size_t loop_depth();

// While it lives, the events handled on the way (a notice or a progress bar painted, the
// type-ahead cleared) count as one more loop.
class EventsOnTheWay {
public:
    EventsOnTheWay();
    ~EventsOnTheWay();
    EventsOnTheWay(const EventsOnTheWay&) = delete;
    EventsOnTheWay& operator=(const EventsOnTheWay&) = delete;
};

} // namespace gui_qt
