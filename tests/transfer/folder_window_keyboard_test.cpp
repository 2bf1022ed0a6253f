// The transfer program's folder window in real Qt widgets once the box asking for a
// computer's folder, for which TASTATURA docked the on-screen keyboard across the screen's
// bottom, has closed: the keyboard has gone with the box and KRAJ is free to tap.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>

#include "platform/gui_qt/driver.h"
#include "support/dock_picture.h"
#include "support/qt_widgets.h"
#include "transfer/config_dialog.h"
#include "transfer_fixture.h"

namespace {

using FolderWindowKeyboard = app_test::InQtWidgets<transfer_test::TransferTest>;

TEST_F(FolderWindowKeyboard, TheKeyboardLeavesWithTheFolderBox)
{
    configure({1});
    make_folders({1});
    const app_test::KeyboardStandIn keyboard(program_);
    const app_test::BoxesStartTheKeyboard start;
    app_test::KeyboardStandIn::Report said;
    bool measured = false;
    Driver driver;
    driver.then([&](QDialog* d) {
        QAbstractButton* edit = button(d, "Podaci u Kupon računaru  R4");
        ASSERT_TRUE(edit);
        edit->click();   // returns once the folder box has closed
        QApplication::processEvents();
        app_test::expect_keyboard_left(d, said, "transfer-folders-after-box", "folder window");
        measured = true;
        button(d, "KRAJ")->click();
    });
    driver.then([&](QDialog* d) {
        ASSERT_TRUE(d->findChild<QLineEdit*>("kupon-box-entry"));
        button(d, "TASTATURA")->click();
        said = keyboard.report();
        button(d, "Odustani")->click();
    });
    transfer::KUPON_PRENOS_CFG();
    EXPECT_TRUE(driver.done());
    EXPECT_TRUE(measured);
    if (said.pid > 0)
        keyboard.end_if_running(said.pid);
}

} // namespace
