// The main window in real Qt widgets on the production computers' 1366 x 768 screen,
// measured as the touch panel meets it in change mode (shift, machine and order panel),
// with its shift date dialog, and in ticket-entry mode: targets of 45 px, letters of
// 14 px, a contrast of 4.5 : 1.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <map>

#include "mainwindow/main_window.h"
#include "platform/gui/backend.h"
#include "platform/gui_qt/driver.h"
#include "platform/gui_qt/panel.h"
#include "support/qt_widgets.h"
#include "main_window_run.h"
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

// The text lines of the change-mode panel as they stand: each line's text and rectangle.
std::map<QString, QRect> panel_lines(QDialog* d)
{
    std::map<QString, QRect> lines;
    for (QLabel* l : d->findChildren<QLabel*>())
        if (l->window() == d && l->isVisible() && l->parentWidget()->objectName() == "oBOX1")
            lines[l->text()] = l->geometry();
    return lines;
}

// Whatever opened over the main window (the shift's date picker, the administrator's
// password box), every text line of its panel keeps its one line and its place once it
// has closed: the machine's name, the chief and the operator stay readable.
TEST_F(MainWindowPanel, ThePanelsLinesKeepTheirLineAndPlaceAfterABox)
{
    struct Case {
        const char* what;
        std::function<void(QDialog*)> open;   // returns when what it opened has closed
    };
    const Case cases[] = {
        {"the shift's date picker",
         [](QDialog* d) {
             for (QAbstractButton* b : d->findChildren<QAbstractButton*>())
                 if (b->objectName() == "oDATUM")
                     b->click();
         }},
        {"the administrator's password box", [](QDialog* d) { QTest::keyClick(d, Qt::Key_F12, Qt::AltModifier); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool opening = false;
        bool measured = false;
        int opened = 0;   // windows shown over the main window while `open` ran
        const auto measure = [&](QDialog* d) {
            const std::map<QString, QRect> before = panel_lines(d);
            ASSERT_GE(before.size(), 10U);
            for (const auto& [text, r] : before)
                EXPECT_LE(r.height(), d->fontMetrics().height() * 3 / 2 + 4)
                    << "one line: " << text.toStdString() << " " << describe(r);
            opening = true;
            c.open(d);
            opening = false;
            const std::map<QString, QRect> after = panel_lines(d);
            EXPECT_EQ(after.size(), before.size());
            for (const auto& [text, r] : before) {
                const auto it = after.find(text);
                ASSERT_NE(it, after.end()) << text.toStdString();
                EXPECT_EQ(describe(it->second), describe(r)) << text.toStdString();
            }
            for (auto x = after.begin(); x != after.end(); ++x)
                for (auto y = std::next(x); y != after.end(); ++y)
                    EXPECT_FALSE(x->second.intersects(y->second))
                        << x->first.toStdString() << " over " << y->first.toStdString();
            measured = true;
        };
        mainwindow_test::run_main_window(measure, [&](QDialog*) {
            opened += opening ? 1 : 0;
            return false;
        });
        EXPECT_TRUE(measured);
        EXPECT_GE(opened, 1) << "a box opened over the window";
    }
}

} // namespace
