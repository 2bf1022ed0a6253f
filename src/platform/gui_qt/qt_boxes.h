#pragma once
// The boxes of the base libraries as Qt windows: messages with the icon of their
// kind, yes/no questions, button choices, text and masked password input, long texts
// in a scrolling read-only window, the wait notice and the progress bar (both stay up,
// without blocking, until closed).
#include <functional>

#include <QPointer>
#include <QProgressDialog>
#include <QWidget>

#include "platform/gui/boxes.h"
#include "platform/gui/dialog.h"
#include "runtime/date.h"

namespace gui_qt {

// The windows that stay up between calls (wait notice, progress bar).
struct Notices {
    QPointer<QWidget> wait;
    QPointer<QProgressDialog> progress;
};

gui::BoxAnswer show_qt_box(const gui::Box& box, Notices& notices, QWidget* parent);
// The wait box (gui::show_wait_box): modal, its attempts polled from the event loop; false when
// the operator gave up.
bool busy_wait_box(const gui::Box& box, const std::function<bool()>& poll, QWidget* parent);
// The input or password box open now, seen by an on-screen keyboard: its window (frame
// corner, inside size) and entry on the screen; false when none is open.
bool input_box_place(gui::TypingPlace& place);
// Moves that box's frame corner to (x, y), inside the screen's free area.
void move_input_box(int x, int y);
// Gives that box's entry the focus; false when none is open.
bool focus_input_box();

// The calendar popup: the chosen date, or start when it was closed.
rt::Date pop_qt_calendar(const rt::Date& start, QWidget* parent);

} // namespace gui_qt
