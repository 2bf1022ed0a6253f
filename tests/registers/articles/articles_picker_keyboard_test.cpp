// The article picker in real Qt widgets once its search box, for which TASTATURA docked
// the on-screen keyboard below the box, has closed: the keyboard has gone with the box and
// PREUZMI … EXIT are free to tap.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>

#include "app/keyboard.h"
#include "platform/gui_qt/driver.h"
#include "platform/osnovka/input.h"
#include "registers/articles/articles_fixture.h"
#include "registers/articles/articles_window.h"
#include "support/dock_picture.h"
#include "support/keyboard_stand_in.h"
#include "support/qt_widgets.h"

namespace {

class ArticlePickerKeyboard : public app_test::InQtWidgets<articles_test::DemoArticles> {
protected:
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

TEST_F(ArticlePickerKeyboard, TheKeyboardLeavesWithTheSearchBox)
{
    const app_test::KeyboardStandIn keyboard(program_);
    app_test::KeyboardStandIn::Report said;
    bool measured = false;
    Driver driver;
    driver.then([&](QDialog* d) {
        ASSERT_TRUE(button(d, "PREUZMI"));
        button(d, "NAZIV")->click();   // returns once the search and what it showed have closed
        QApplication::processEvents();
        ASSERT_GT(said.pid, 0) << "no keyboard came up for the search box";
        const bool ended = app_test::KeyboardStandIn::ended(said.pid);
        const QRect left = ended ? QRect() : app_test::dock_of(said.args);
        app_test::save_dock_picture(d, left, "article-picker-after-search");
        std::string covered;
        for (const std::string& c : app_test::covered_by(left, d))
            covered += "\n  " + c;
        EXPECT_TRUE(covered.empty()) << "the keyboard left over the picker covers" << covered;
        EXPECT_TRUE(ended) << "the keyboard stays after its box";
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
