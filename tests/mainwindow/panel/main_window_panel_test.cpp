// The main window in real Qt widgets on the production computers' 1366 x 768 screen,
// measured as the touch panel meets it in change mode (shift, machine and order panel),
// with its shift date dialog, and in ticket-entry mode: targets of 45 px, letters of
// 14 px, a contrast of 4.5 : 1.
#include <gtest/gtest.h>

#include <QPushButton>

#include "mainwindow/main_window.h"
#include "platform/gui/backend.h"
#include "platform/gui_qt/driver.h"
#include "platform/gui_qt/panel.h"
#include "support/qt_widgets.h"
#include "window_fixture.h"

namespace {

const char* const kEntry = "KUPONI - UPIS U KUPONE";

class MainWindowPanel : public app_test::InQtWidgets<mainwindow_test::WindowTest> {
protected:
    void prepare() override
    {
        demo_registers();
        configure(2, 3);
    }
};

// A box on the way (the new shift's warning, the new list's question, a notice): yes,
// or its OK, or its first button.
void answer(QDialog* d)
{
    for (const char* caption : {"DA", "OK"})
        if (QAbstractButton* b = button(d, caption)) {
            b->click();
            return;
        }
    const QList<QPushButton*> buttons = d->findChildren<QPushButton*>();
    if (!buttons.isEmpty())
        buttons.front()->click();
    else
        d->reject();
}

TEST_F(MainWindowPanel, BothModesMeetThePanelsRules)
{
    int measured = 0;
    const auto step = [&measured](QDialog* d) {
        if (d->windowTitle().startsWith("DATUM SMENE")) {
            panel::expect_panel("shift date dialog", d);
            ++measured;
            answer(d);
            return;
        }
        if (!d->windowTitle().startsWith("LOC | KUPON")) {
            answer(d);
            return;
        }
        panel::expect_panel("main window (change mode)", d);
        QAbstractButton* date = nullptr;
        for (QAbstractButton* b : d->findChildren<QAbstractButton*>())
            if (b->objectName() == "oDATUM")
                date = b;
        ASSERT_TRUE(date);
        date->click();   // the shift's date dialog, measured by the next step
        QAbstractButton* entry = button(d, kEntry);
        ASSERT_TRUE(entry);
        entry->click();   // the new list's question is answered by the next step
        panel::expect_panel("main window (ticket-entry mode)", d);
        measured += 2;
        d->close();
    };
    Driver driver;
    for (int n = 0; n < 12; ++n)
        driver.then(step);
    mainwindow::GLAVNI_MENI();
    EXPECT_EQ(measured, 3);
}

} // namespace
