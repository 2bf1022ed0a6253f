// The register windows and their pickers in real Qt widgets on the production computers'
// 1366 x 768 screen, on the demo registers, measured as the touch panel meets them:
// targets of 45 px, letters of 14 px, a contrast of 4.5 : 1.
#include <gtest/gtest.h>

#include <functional>

#include <QPushButton>

#include "app/process.h"
#include "platform/gui/backend.h"
#include "platform/gui_qt/driver.h"
#include "platform/gui_qt/panel.h"
#include "platform/osnovkax/style.h"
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
#include "support/qt_widgets.h"

namespace {

// Runs each test in real Qt widgets over a scratch data folder, and prepare() fills that folder
// before the test.
class RegistersPanel : public app_test::InQtWidgets<app_test::DataFolderTest> {
protected:
    void prepare() override
    {
        // The base style is set before any window is built, so every window measured below uses
        // it.
        osnovkax::I2018(app::proc().program.style.base);
        // Each register's table is created and then filled with its demo rows, in pairs; a failed
        // step stops the test here and not later inside a window.
        ASSERT_TRUE(registers::machines::MASHINE_DBF());
        ASSERT_TRUE(registers::machines::DEMO_LISTA_MASINA());
        ASSERT_TRUE(registers::workers::RADNICI_DBF());
        ASSERT_TRUE(registers::workers::DEMO_LISTA_RADNIKA());
        ASSERT_TRUE(registers::orders::NALOZI_DBF());
        ASSERT_TRUE(registers::orders::DEMO_LISTA_NALOGA());
        ASSERT_TRUE(registers::downtime::ZASTOJI_DBF());
        ASSERT_TRUE(registers::downtime::DEMO_LISTA_ZASTOJA());
        ASSERT_TRUE(registers::articles::ARTIKLI_DBF());
        ASSERT_TRUE(registers::articles::DEMO_LISTA_ARTIKALA());
    }
};

// Each entry opens one window through its browser function; the register and picker entries of one
// register call the same function and differ only in its flag, and the machines entry passes
// false.
TEST_F(RegistersPanel, EveryRegisterWindowAndPickerMeetsThePanelsRules)
{
    const struct {
        const char* screen;
        std::function<void()> open;
    } windows[] = {
        {"machines register", [] { registers::machines::MASHINE_BROWSER(false); }},
        {"workers register", [] { registers::workers::RADNICI_BROWSER(true); }},
        {"workers picker", [] { registers::workers::RADNICI_BROWSER(false); }},
        {"orders register", [] { registers::orders::NALOZI_BROWSER(true); }},
        {"orders picker", [] { registers::orders::NALOZI_BROWSER(false); }},
        {"downtime register", [] { registers::downtime::ZASTOJ___BROWSER(true); }},
        {"downtime picker", [] { registers::downtime::ZASTOJ___BROWSER(false); }},
        {"articles register", [] { registers::articles::ARTIKLI___BROWSER(true); }},
    };
    // A fresh Driver for each window keeps one window's failure under its own label, and the
    // windows after it still run.
    for (const auto& w : windows) {
        Driver driver;
        // The queued step receives the window once it is up as a real QDialog; it checks the panel
        // rules, then closes the window so that w.open() can return to the loop.
        driver.then([&w](QDialog* d) {
            panel::expect_panel(w.screen, d);
            // Both captions are tried, EXIT first and then Exit; with neither one the dialog
            // cannot be closed, so the ASSERT ends the step and the label names the window.
            QAbstractButton* exit = button(d, "EXIT");
            if (!exit)
                exit = button(d, "Exit");
            ASSERT_TRUE(exit) << w.screen;
            exit->click();
        });
        w.open();
        // done() fails for a window that never reached the queued step, for instance one that
        // never opened as a dialog.
        EXPECT_TRUE(driver.done()) << w.screen;
    }
}

} // namespace
