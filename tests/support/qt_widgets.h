#pragma once
// A fixture whose screens run in real Qt widgets (the offscreen platform) instead of the
// script: what the fixture lays into its data folder is made first, while the script
// still answers, then the Qt backend takes over until the test ends.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>
#include <QWidget>

#include <functional>

#include "platform/gui/backend.h"
#include "platform/gui/dialog.h"
#include "platform/gui_qt/qt_backend.h"

namespace app_test {

template <class Base>
class InQtWidgets : public Base {
protected:
    // The fixture's own data, made before the screens go to Qt.
    virtual void prepare() {}

    void SetUp() override
    {
        Base::SetUp();
        prepare();
        if (::testing::Test::HasFatalFailure())
            return;
        this->script_.reset();
        gui_qt::install_qt_backend();
    }
    void TearDown() override
    {
        gui::set_keyboard_area(gui::Geometry{});   // a keyboard a test left up takes no room from the next
        gui::install_backend(nullptr);
        Base::TearDown();
    }
};

// Runs `fn` once no other modal window is open over `window` (a notice the screen shows
// as it opens is answered first, by the step the driver gives it).
inline void when_on_top(QWidget* window, const std::function<void()>& fn)
{
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != window) {
        QTimer::singleShot(0, window, [window, fn] { when_on_top(window, fn); });
        return;
    }
    fn();
}

// The room a line edit has for its text, as it lays the text out: its contents inside
// the frame, less its text margins and the two pixels it keeps on either side.
inline int text_room(const QLineEdit* edit)
{
    QStyleOptionFrame opt;
    opt.initFrom(edit);
    opt.rect = edit->rect();
    opt.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, edit) : 0;
    const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &opt, edit);
    const QMargins m = edit->textMargins();
    return contents.width() - m.left() - m.right() - 2 * 2;
}

// The line edit has room for the whole of its text's letters. (Text exactly as wide as
// the room is scrolled by the cursor's one pixel, which takes only the first letter's
// bearing.)
inline bool shows_whole_text(const QLineEdit* edit)
{
    return edit->fontMetrics().horizontalAdvance(edit->text()) <= text_room(edit);
}

} // namespace app_test
