// The main window in real Qt widgets once the administrator's password box, for which
// TASTATURA docked the on-screen keyboard across the screen's bottom, has closed: the
// keyboard has gone with the box, and the menu bar, "KUPONI - UPIS U KUPONE" and the
// panel's buttons are free to tap.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/keyboard.h"
#include "mainwindow/main_window.h"
#include "platform/gui_qt/driver.h"
#include "platform/osnovka/input.h"
#include "support/dock_picture.h"
#include "support/keyboard_stand_in.h"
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
    void SetUp() override
    {
        InQtWidgets::SetUp();
        osnovka::set_keyboard_start([] { app::start_keyboard(0); });
    }
    void TearDown() override
    {
        osnovka::set_keyboard_start({});
        InQtWidgets::TearDown();
    }
};

TEST_F(MainWindowKeyboard, TheKeyboardLeavesWithThePasswordBox)
{
    const app_test::KeyboardStandIn keyboard(program_);
    app_test::KeyboardStandIn::Report said;
    QRect dock;
    bool measured = false;
    const auto measure = [&](QDialog* d) {
        ASSERT_TRUE(button(d, "KUPONI - UPIS U KUPONE"));
        QTest::keyClick(d, Qt::Key_F12, Qt::AltModifier);   // returns once the password box has closed
        QApplication::processEvents();
        ASSERT_GT(said.pid, 0) << "no keyboard came up for the password box";
        const bool ended = app_test::KeyboardStandIn::ended(said.pid);
        const QRect left = ended ? QRect() : dock;
        app_test::save_dock_picture(d, left, "main-window-after-password-box");
        std::string covered;
        for (const std::string& c : app_test::covered_by(left, d))
            covered += "\n  " + c;
        EXPECT_TRUE(covered.empty()) << "the keyboard left over the main window covers" << covered;
        EXPECT_TRUE(ended) << "the keyboard stays after its box";
        measured = true;
    };
    const auto password_box = [&](QDialog* d) {
        QAbstractButton* start = button(d, "TASTATURA");
        ASSERT_TRUE(start);
        start->click();
        said = keyboard.report();
        dock = app_test::dock_of(said.args);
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
