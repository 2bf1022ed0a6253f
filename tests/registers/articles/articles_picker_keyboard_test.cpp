// The article picker in real Qt widgets once its search box, for which TASTATURA docked
// the on-screen keyboard below the box, has closed: the keyboard has gone with the box and
// PREUZMI … EXIT are free to tap.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>

#include "platform/gui_qt/driver.h"
#include "registers/articles/articles_fixture.h"
#include "registers/articles/articles_window.h"
#include "support/dock_picture.h"
#include "support/qt_widgets.h"

namespace {

using ArticlePickerKeyboard = app_test::InQtWidgets<articles_test::DemoArticles>;

TEST_F(ArticlePickerKeyboard, TheKeyboardLeavesWithTheSearchBox)
{
    const app_test::KeyboardStandIn keyboard(program_);
    const app_test::BoxesStartTheKeyboard start;
    app_test::KeyboardStandIn::Report said;
    bool measured = false;
    Driver driver;
    driver.then([&](QDialog* d) {
        ASSERT_TRUE(button(d, "PREUZMI"));
        button(d, "NAZIV")->click();   // returns once the search and what it showed have closed
        QApplication::processEvents();
        app_test::expect_keyboard_left(d, said, "article-picker-after-search", "picker");
        measured = true;
        button(d, "EXIT")->click();
    });
    driver.then([&](QDialog* d) {
        auto* entry = d->findChild<QLineEdit*>("kupon-box-entry");
        ASSERT_TRUE(entry);
        button(d, "TASTATURA")->click();
        said = keyboard.report();
        entry->setText("ZZZ-NEMA");
        button(d, "OK")->click();
    });
    driver.then([](QDialog* d) {   // the search found nothing
        for (QAbstractButton* b : d->findChildren<QAbstractButton*>())
            if (b->window() == d) {
                b->click();
                return;
            }
        d->reject();
    });
    registers::articles::ARTIKLI___BROWSER(false);
    EXPECT_TRUE(measured);
    if (said.pid > 0)
        keyboard.end_if_running(said.pid);
}

} // namespace
