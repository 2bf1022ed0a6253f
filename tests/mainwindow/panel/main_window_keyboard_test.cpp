// The main window in real Qt widgets once the administrator's password box, for which
// TASTATURA docked the on-screen keyboard across the screen's bottom, has closed: the
// keyboard has gone with the box, and the menu bar, "KUPONI - UPIS U KUPONE" and the
// panel's buttons are free to tap.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "mainwindow/main_window.h"
#include "platform/gui_qt/driver.h"
#include "support/dock_picture.h"
#include "support/qt_widgets.h"
#include "window_fixture.h"

namespace {

class MainWindowKeyboard : public app_test::InQtWidgets<mainwindow_test::WindowTest> {
protected:
    void prepare() override
    {
        demo_registers();
        configure(2, 3);
    }
};

TEST_F(MainWindowKeyboard, TheKeyboardLeavesWithThePasswordBox)
{
    const app_test::KeyboardStandIn keyboard(program_);
    const app_test::BoxesStartTheKeyboard start;
    app_test::KeyboardStandIn::Report said;
    bool measured = false;
    const auto measure = [&](QDialog* d) {
        ASSERT_TRUE(button(d, "KUPONI - UPIS U KUPONE"));
        QTest::keyClick(d, Qt::Key_F12, Qt::AltModifier);   // returns once the password box has closed
        QApplication::processEvents();
        app_test::expect_keyboard_left(d, said, "main-window-after-password-box", "main window");
        measured = true;
    };
    const auto password_box = [&](QDialog* d) {
        QAbstractButton* start = button(d, "TASTATURA");
        ASSERT_TRUE(start);
        start->click();
        said = keyboard.report();
        const QRect dock = app_test::dock_of(said.args);
        app_test::save_dock_picture(d, dock, "main-window-password-box");
        EXPECT_FALSE(dock.intersects(d->frameGeometry())) << describe(dock);
        button(d, "Odustani")->click();
    };
    Driver driver;
    for (int n = 0; n < 8; ++n)
        driver.then([&](QDialog* d) {
            if (d->windowTitle().startsWith("LOC | KUPON")) {
                app_test::when_on_top(d, [&measure, d] {
                    measure(d);
                    d->close();
                });
                return;
            }
            if (button(d, "TASTATURA") && d->findChild<QLineEdit*>("kupon-box-entry")) {
                password_box(d);
                return;
            }
            for (const char* caption : {"Odustani", "OK", "DA"})
                if (QAbstractButton* b = button(d, caption)) {
                    b->click();
                    return;
                }
            d->reject();
        });
    mainwindow::GLAVNI_MENI();
    EXPECT_TRUE(measured);
    if (said.pid > 0)
        keyboard.end_if_running(said.pid);
}

} // namespace
