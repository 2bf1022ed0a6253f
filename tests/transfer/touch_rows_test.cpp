// The folder window and the send and receive windows in real Qt widgets on the
// production computers' 1366 x 768 screen: every button is at least 45 x 45 px, its
// caption at least 14 px, no button covers another, and the whole window stays on the
// screen (the folder window's 22 rows in two columns).
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

#include "platform/gui/backend.h"
#include "platform/gui_qt/driver.h"
#include "platform/gui_qt/panel.h"
#include "platform/gui_qt/qt_touch.h"
#include "app/process.h"
#include "support/qt_widgets.h"
#include "transfer/check_list.h"
#include "transfer/config_dialog.h"
#include "transfer/main_window.h"
#include "transfer/transfer_dialog.h"
#include "transfer_fixture.h"

namespace {

using TouchRows = app_test::InQtWidgets<transfer_test::TransferTest>;

// Checks the open window and closes it with its end button.
void check_window(QDialog* d, int buttons)
{
    panel::expect_panel("transfer " + d->windowTitle().toStdString(), d);
    const QRect area = d->screen()->availableGeometry();
    EXPECT_TRUE(area.contains(d->frameGeometry())) << describe(d->frameGeometry());
    const QList<QPushButton*> all = d->findChildren<QPushButton*>();
    EXPECT_EQ(all.size(), buttons);
    for (QPushButton* b : all) {
        const std::string name = b->text().toStdString() + " " + describe(b->geometry());
        EXPECT_TRUE(b->isVisible()) << name;
        EXPECT_GE(b->width(), gui_qt::kTouchTarget) << name;
        EXPECT_GE(b->height(), gui_qt::kTouchTarget) << name;
        EXPECT_GE(QFontInfo(b->font()).pixelSize(), gui_qt::kReadablePixels) << name;
        EXPECT_TRUE(d->rect().contains(b->geometry())) << name << " in " << describe(d->rect());
        for (QPushButton* other : all)
            if (other != b) {
                EXPECT_FALSE(b->geometry().intersects(other->geometry()))
                    << name << " covers " << other->text().toStdString() << " " << describe(other->geometry());
            }
    }
}

TEST_F(TouchRows, TheFolderWindowHasFingerSizedRowsInTwoColumnsOnTheScreen)
{
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1366, 768));
    Driver driver;
    driver.then([](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), QString("Folderi za LAN-WIFI razmenu podataka"));
        check_window(d, 2 + 4 * transfer::kComputers + 3);
        // The production computers' rows stand right of the office computer's.
        QAbstractButton* office = button(d, "Podaci za Kupon računar R1");
        QAbstractButton* production = button(d, "Podaci u Kupon računaru  R1");
        ASSERT_TRUE(office && production);
        EXPECT_GT(production->x(), office->x() + office->width());
        button(d, "KRAJ")->click();
    });
    transfer::KUPON_PRENOS_CFG();
    EXPECT_TRUE(driver.done());
}

TEST_F(TouchRows, TheSendAndReceiveWindowsHaveFingerSizedRowsOnTheScreen)
{
    for (void (*screen)() : {transfer::KUPON_PRENOS_SLANJE, transfer::KUPON_PRENOS_PRIJEM}) {
        Driver driver;
        driver.then([](QDialog* d) {
            check_window(d, 1 + 2 * transfer::kComputers + 2);
            button(d, "KRAJ")->click();
        });
        screen();
        EXPECT_TRUE(driver.done());
    }
}

TEST_F(TouchRows, TheMainWindowsButtonsAreFingerSizedWithReadableCaptions)
{
    app::proc().startup.APLIKACIJA = "LOC";
    Driver driver;
    driver.then([](QDialog* d) {
        check_window(d, 6);
        button(d, "KRAJ")->click();
    });
    EXPECT_FALSE(transfer::GLAVNI_MENI());
    EXPECT_TRUE(driver.done());
}

// The check list of one computer ("Šta se šalje"), for a send and for a receive.
TEST_F(TouchRows, TheCheckListMeetsThePanelsRules)
{
    for (transfer::Direction direction : {transfer::Direction::Send, transfer::Direction::Receive}) {
        Driver driver;
        driver.then([direction](QDialog* d) {
            EXPECT_TRUE(d->screen()->availableGeometry().contains(d->frameGeometry())) << describe(d->frameGeometry());
            panel::expect_panel(direction == transfer::Direction::Send ? "transfer check list (send)"
                                                                       : "transfer check list (receive)",
                                d);
            d->close();
        });
        transfer::sta_se_salje1("R1", direction);
        EXPECT_TRUE(driver.done());
    }
}

} // namespace
