// The box of a start that waits for another program's work in its data folder, in real Qt
// widgets: it says what is waited for, closes by itself once the other program is done, and
// closing it ends the program without taking the lock.
#include <gtest/gtest.h>

#include <QLabel>

#include <fstream>
#include <string>

#include "app/folder_work_lock.h"
#include "platform/gui/backend.h"
#include "platform/gui/dialog.h"
#include "platform/gui_qt/driver.h"
#include "support/app_fixture.h"
#include "support/folder_holder.h"
#include "support/qt_widgets.h"

namespace {

using FolderWaitBox = app_test::InQtWidgets<app_test::DataFolderTest>;

std::string texts_of(QDialog* d)
{
    std::string all;
    for (const QLabel* l : d->findChildren<QLabel*>())
        all += l->text().toStdString() + "\n";
    return all;
}

TEST_F(FolderWaitBox, ItClosesByItselfOnceTheOtherProgramIsDone)
{
    std::ofstream("SMENA.NEW") << "x";
    app_test::OtherHolder other(data_.string());
    ASSERT_TRUE(other.holding());
    std::string shown;
    Driver driver;
    driver.then([&](QDialog* d) {
        shown = d->windowTitle().toStdString() + "\n" + texts_of(d);
        EXPECT_TRUE(app_test::held_for_others(data_)) << "not taken while the other holds it";
        other.let_go();
    });
    {
        const app::FolderWorkLock lock;
        EXPECT_TRUE(app_test::held_for_others(data_));
    }
    EXPECT_TRUE(driver.done());
    EXPECT_NE(shown.find("ČEKANJE NA DRUGI PROGRAM"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Drugi program menja smenu"), std::string::npos) << shown;
    EXPECT_NE(shown.find(data_.string()), std::string::npos) << shown;
}

TEST_F(FolderWaitBox, ClosingItEndsTheProgramWithoutTheLock)
{
    {
        app_test::OtherHolder other(data_.string());
        ASSERT_TRUE(other.holding());
        Driver driver;
        driver.then([&](QDialog* d) {
            QAbstractButton* close = button(d, "ZATVORI PROGRAM");
            ASSERT_TRUE(close) << texts_of(d);
            close->click();
        });
        EXPECT_TRUE(app_test::quits([] { const app::FolderWorkLock lock; }));
        EXPECT_TRUE(driver.done());
    }   // the other program lets go and ends
    // Nothing of this program waits on for the lock.
    EXPECT_FALSE(app_test::held_for_others(data_));
}

// The box ended by anything but the operator (here its close event, raised from outside it)
// does not end the program: it waits on and takes the lock once the other lets go.
TEST_F(FolderWaitBox, ClosedByNothingOfTheOperatorsItLeavesTheProgramWaiting)
{
    app_test::OtherHolder other(data_.string());
    ASSERT_TRUE(other.holding());
    Driver driver;
    driver.then([&](QDialog*) {
        gui::DC_READGUIEVENT(gui::DCGUI_EXIT, *gui::open_dialogs().back()->list);
        other.let_go();
    });
    bool held = false;
    EXPECT_FALSE(app_test::quits([&held, this] {
        const app::FolderWorkLock lock;
        held = app_test::held_for_others(data_);
    }));
    EXPECT_TRUE(held);
    EXPECT_TRUE(driver.done());
}

// Its one button is a finger's target like the buttons of the other boxes, whole inside the box.
TEST_F(FolderWaitBox, ItsButtonIsAFingersTarget)
{
    app_test::OtherHolder other(data_.string());
    ASSERT_TRUE(other.holding());
    QRect button_rect, inside;
    Driver driver;
    driver.then([&](QDialog* d) {
        QAbstractButton* close = button(d, "ZATVORI PROGRAM");
        ASSERT_TRUE(close) << texts_of(d);
        button_rect = QRect(close->mapTo(d, QPoint(0, 0)), close->size());
        inside = d->rect();
        close->click();
    });
    EXPECT_TRUE(app_test::quits([] { const app::FolderWorkLock lock; }));
    EXPECT_TRUE(driver.done());
    EXPECT_GE(button_rect.height(), 45) << describe(button_rect);
    EXPECT_TRUE(inside.contains(button_rect)) << describe(button_rect) << " in " << describe(inside);
}

} // namespace
