#pragma once
// A fixture whose screens run in real Qt widgets (the offscreen platform) instead of the
// script: what the fixture lays into its data folder is made first, while the script
// still answers, then the Qt backend takes over until the test ends.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

#include "platform/gui/backend.h"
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

} // namespace app_test
