// The main window in real Qt widgets with the on-screen keyboard: once the administrator's password box, for which
// TASTATURA docked the on-screen keyboard across the screen's bottom, has closed: the
// keyboard has gone with the box, and the menu bar, "KUPONI - UPIS U KUPONE" and the
// panel's buttons are free to tap; and started from the menu (FIRMA, "Aktiviraj
// virtuelnu tastaturu"), it covers none of the window's buttons.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <string>

#include "app/keyboard.h"
#include "mainwindow/main_window.h"
#include "platform/gui/dialog.h"
#include "platform/gui_qt/driver.h"
#include "support/dock_picture.h"
#include "support/qt_widgets.h"
#include "main_window_run.h"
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
    mainwindow_test::run_main_window(measure, [&](QDialog* d) {
        if (!button(d, "TASTATURA") || !d->findChild<QLineEdit*>("kupon-box-entry"))
            return false;
        password_box(d);
        return true;
    });
    EXPECT_TRUE(measured);
    if (said.pid > 0)
        keyboard.end_if_running(said.pid);
}

// The item of the menu bar's drop-down `menu` captioned `caption`.
QAction* menu_item(QDialog* d, const QString& menu, const QString& caption)
{
    auto* bar = d->findChild<QMenuBar*>();
    if (!bar)
        return nullptr;
    for (QAction* entry : bar->actions())
        if (entry->text().remove('&') == menu && entry->menu())
            for (QAction* item : entry->menu()->actions())
                if (item->text().remove('&') == caption)
                    return item;
    return nullptr;
}

// The main window's buttons run from its top to its bottom, so the keyboard has no band
// across the screen that leaves them all free: started from the menu, it does not come
// up over the window (it comes with the windows that have a field to type into, which a
// note says), and nothing of the window lies under a keyboard.
TEST_F(MainWindowKeyboard, TheKeyboardFromTheMenuCoversNoneOfTheWindowsButtons)
{
    const app_test::KeyboardStandIn keyboard(program_);
    app_test::KeyboardStandIn::Report said;
    std::string covered;
    bool measured = false;
    const auto measure = [&](QDialog* d) {
        ASSERT_TRUE(button(d, "KUPONI - UPIS U KUPONE"));
        QAction* item = menu_item(d, "FIRMA", "Aktiviraj virtuelnu tastaturu");
        ASSERT_TRUE(item);
        item->trigger();
        QApplication::processEvents();
        if (gui::keyboard_area().width > 0) {   // a keyboard of the program's came up
            said = keyboard.report();
            const QRect dock = app_test::dock_of(said.args);
            app_test::save_dock_picture(d, dock, "main-window-menu-keyboard");
            for (const std::string& c : app_test::covered_by(dock, d))
                covered += "\n  " + c;
        } else {
            EXPECT_TRUE(app::XRUN___STOP()) << "a keyboard runs at no known place";
        }
        measured = true;
    };
    std::string noted;
    mainwindow_test::run_main_window(measure, [&noted](QDialog* d) {
        auto* text = d->findChild<QLabel*>("kupon-box-text");
        if (d->windowTitle() != "TASTATURA" || !text || !button(d, "OK"))
            return false;
        noted = text->text().toStdString();
        button(d, "OK")->click();
        return true;
    });
    EXPECT_TRUE(measured);
    EXPECT_EQ(covered, "") << "the keyboard from the menu covers";
    // The tap is answered on the screen: the keyboard came, or a note says when it comes.
    EXPECT_TRUE(said.pid > 0 || noted.find("sledećim prozorom") != std::string::npos) << noted;
    if (said.pid > 0)
        keyboard.end_if_running(said.pid);
}

} // namespace
