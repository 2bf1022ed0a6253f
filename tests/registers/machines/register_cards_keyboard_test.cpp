// The on-screen keyboard over the five registers' cards in real Qt widgets on the
// production computers' 1366 x 768 screen, opened as an operator opens them (the register
// window on its demo rows, IZMENI): asked for on the card, the keyboard covers neither the
// field being typed into, nor the card's way out, nor the field typed into next, and its
// keys are a finger's 40 px wide; a field that takes the focus under it has it move.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTableView>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

#include "app/keyboard.h"
#include "app/process.h"
#include "platform/gui/dialog.h"
#include "platform/gui_qt/driver.h"
#include "platform/osnovkax/style.h"
#include "registers/demo_registers.h"
#include "registers/register_cards.h"
#include "registers/articles/articles_demo.h"
#include "registers/articles/articles_table.h"
#include "registers/articles/articles_window.h"
#include "registers/downtime/downtime_demo.h"
#include "registers/downtime/downtime_table.h"
#include "registers/downtime/downtime_window.h"
#include "registers/machines/machines_demo.h"
#include "registers/machines/machines_table.h"
#include "registers/machines/machines_window.h"
#include "registers/orders/orders_demo.h"
#include "registers/orders/orders_table.h"
#include "registers/orders/orders_window.h"
#include "registers/workers/workers_demo.h"
#include "registers/workers/workers_table.h"
#include "registers/workers/workers_window.h"
#include "support/app_fixture.h"
#include "support/dock_picture.h"
#include "support/keyboard_stand_in.h"
#include "support/qt_widgets.h"

namespace {

// onboard's rows hold 18 key widths with their gaps and its frame.
constexpr int kKeyColumns = 18;
constexpr int kLeastKey = 40;

class RegisterCardsKeyboard : public app_test::InQtWidgets<app_test::DataFolderTest> {
protected:
    void prepare() override
    {
        osnovkax::I2018(app::proc().program.style.base);
        app::proc().program.admin = true;   // the articles' IZMENI is the administrator's
        registers_test::make_demo_registers();
    }
};

QRect on_screen(const QWidget* w)
{
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

// The card's shown edit fields that take typing, in the order of the card.
std::vector<QLineEdit*> fields_of(QDialog* card)
{
    std::vector<QLineEdit*> fields;
    for (QLineEdit* f : card->findChildren<QLineEdit*>())
        if (f->isVisible() && f->isEnabled() && !f->isReadOnly() && f->window() == card)
            fields.push_back(f);
    return fields;
}

// The field after `field` in the card's order of its edit fields (none: nullptr).
QLineEdit* next_of(QDialog* card, QLineEdit* field)
{
    const std::vector<QLineEdit*> fields = fields_of(card);
    for (std::size_t i = 0; i + 1 < fields.size(); ++i)
        if (fields[i] == field)
            return fields[i + 1];
    return nullptr;
}

// Waits for the events of the focus' move (the keyboard follows from the event loop).
void settle()
{
    for (int n = 0; n < 5; ++n)
        QApplication::processEvents();
}

// What of the card the keyboard at `dock` covers of what must stay in view.
// The field typed into next counts where `with_next` (on a card too crowded for a band
// clear of all three, the keyboard follows the focus there instead).
std::string covered(QDialog* card, const QRect& dock, QLineEdit* field, const char* way_out, bool with_next = true)
{
    std::string out;
    const auto check = [&](const std::string& what, const QWidget* w) {
        if (w && dock.intersects(on_screen(w)))
            out += "\n  " + what + " " + describe(on_screen(w));
    };
    check("the field being typed into", field);
    if (with_next)
        check("the field typed into next", next_of(card, field));
    check(std::string("the way out '") + way_out + "'", button(card, way_out));
    if (dock.width() / kKeyColumns < kLeastKey)
        out += "\n  keys of " + std::to_string(dock.width() / kKeyColumns) + " px in " + describe(dock);
    if (!card->screen()->availableGeometry().contains(card->frameGeometry()))
        out += "\n  the card off the screen " + describe(card->frameGeometry());
    return out;
}

using registers_test::CardToOpen;
using registers_test::kCards;

// Each card: the keyboard asked for with the card's first field in focus, then with the
// focus on each of its fields in turn; every place it took leaves the field and the way
// out in view, and, for the first field, the next one too.
TEST_F(RegisterCardsKeyboard, TheKeyboardLeavesTheFieldTheNextAndTheWayOutInViewWithFingerKeys)
{
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1366, 768));
    const app_test::KeyboardStandIn keyboard(program_);
    for (const CardToOpen& c : kCards) {
        SCOPED_TRACE(c.name);
        std::vector<int> started;
        int checked = 0;
        Driver driver;
        driver.then([&](QDialog* d) {
            app_test::when_on_top(d, [&, d] {
                auto* view = d->findChild<QTableView*>();
                ASSERT_TRUE(view);
                view->setCurrentIndex(view->model()->index(0, 0));
                ASSERT_TRUE(button(d, "IZMENI"));
                button(d, "IZMENI")->click();
                QAbstractButton* exit = button(d, "EXIT") ? button(d, "EXIT") : button(d, "Exit");
                ASSERT_TRUE(exit);
                exit->click();
            });
        });
        driver.then([&](QDialog* card) {
            const std::vector<QLineEdit*> fields = fields_of(card);
            ASSERT_GE(fields.size(), 2U);
            card->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(card));
            fields.front()->setFocus(Qt::TabFocusReason);
            settle();
            app::start_keyboard(0);
            app_test::KeyboardStandIn::Report said = keyboard.report();
            started.push_back(said.pid);
            settle();
            QLineEdit* now = fields.front();
            EXPECT_EQ(covered(card, app_test::dock_of(said.args), now, c.way_out), "")
                << "the keyboard at " << said.args << " covers, with the first field in focus";
            app_test::save_dock_picture(card, app_test::dock_of(said.args), std::string(c.name) + "-keyboard");
            ++checked;
            // The focus moves down the card: the keyboard moves where a field it covers
            // takes the focus.
            for (QLineEdit* f : fields) {
                const QRect dock = app_test::dock_of(said.args);
                const bool under = dock.intersects(on_screen(f));
                f->setFocus(Qt::TabFocusReason);
                settle();
                if (under) {
                    said = keyboard.report();
                    started.push_back(said.pid);
                    settle();
                }
                EXPECT_EQ(covered(card, app_test::dock_of(said.args), f, c.way_out, false), "")
                    << "the keyboard at " << said.args << " covers, with " << f->objectName().toStdString()
                    << " in focus";
                ++checked;
            }
            ASSERT_TRUE(button(card, c.way_out));
            button(card, c.way_out)->click();
        });
        c.open();
        EXPECT_TRUE(driver.done());
        EXPECT_GE(checked, 3);
        for (const int pid : started)
            keyboard.end_if_running(pid);
        EXPECT_EQ(gui::keyboard_area().width, 0) << "the keyboard stays after the card";
    }
}

} // namespace
