// The article picker in real Qt widgets on the production computers' 1366 x 768 screen:
// PREUZMI, tapped on the shop floor, is a finger's 45 x 45 px at least and covers
// neither the list's frame nor the heading, and the window stays on the screen.
#include <gtest/gtest.h>

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include "platform/gui/backend.h"
#include "platform/gui_qt/driver.h"
#include "platform/gui_qt/panel.h"
#include "platform/gui_qt/qt_touch.h"
#include "registers/articles/articles_fixture.h"
#include "registers/articles/articles_window.h"
#include "support/qt_widgets.h"

namespace {

using ArticlePickerScreen = app_test::InQtWidgets<articles_test::DemoArticles>;

TEST_F(ArticlePickerScreen, TakeButtonIsFingerSizedAndApartFromTheList)
{
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1366, 768));
    Driver driver;
    driver.then([](QDialog* d) {
        EXPECT_TRUE(d->screen()->availableGeometry().contains(d->frameGeometry())) << describe(d->frameGeometry());
        panel::expect_panel("article picker", d);
        QAbstractButton* take = button(d, "PREUZMI");
        ASSERT_TRUE(take);
        EXPECT_GE(take->width(), gui_qt::kTouchTarget) << describe(take->geometry());
        EXPECT_GE(take->height(), gui_qt::kTouchTarget) << describe(take->geometry());
        auto* box = d->findChild<QFrame*>("oBrowBox");
        ASSERT_TRUE(box);
        EXPECT_FALSE(take->geometry().intersects(box->geometry()))
            << describe(take->geometry()) << " covers the list " << describe(box->geometry());
        for (QLabel* l : d->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
            if (l->isVisible() && l->text().contains("LISTA ARTIKALA")) {
                EXPECT_FALSE(take->geometry().intersects(l->geometry())) << describe(l->geometry());
            }
        button(d, "EXIT")->click();
    });
    const std::optional<registers::articles::ArticlePick> pick = registers::articles::ARTIKLI___BROWSER(false);
    EXPECT_TRUE(driver.done());
    ASSERT_TRUE(pick);
    EXPECT_FALSE(pick->picked);
}

} // namespace
