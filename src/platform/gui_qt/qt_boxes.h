#pragma once
// The boxes of the base libraries as Qt windows: messages with the icon of their
// kind, yes/no questions, button choices, text and masked password input, long texts
// in a scrolling read-only window, the wait notice and the progress bar (both stay up,
// without blocking, until closed).
#include <QPointer>
#include <QProgressDialog>
#include <QWidget>

#include "platform/gui/boxes.h"
#include "runtime/date.h"

namespace gui_qt {

// The windows that stay up between calls (wait notice, progress bar).
struct Notices {
    QPointer<QWidget> wait;
    QPointer<QProgressDialog> progress;
};

gui::BoxAnswer show_qt_box(const gui::Box& box, Notices& notices, QWidget* parent);
// The calendar popup: the chosen date, or start when it was closed.
rt::Date pop_qt_calendar(const rt::Date& start, QWidget* parent);

} // namespace gui_qt
