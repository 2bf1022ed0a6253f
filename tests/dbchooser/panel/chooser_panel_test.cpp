// The database chooser in real Qt widgets on the production computers' 1366 x 768
// screen, measured as the touch panel meets it: targets of 45 px, letters of 14 px, a
// contrast of 4.5 : 1.
#include <gtest/gtest.h>

#include <QPushButton>

#include "dbchooser/chooser.h"
#include "platform/gui/backend.h"
#include "platform/gui_qt/driver.h"
#include "platform/gui_qt/panel.h"
#include "platform/osnovka/program.h"
#include "support/app_fixture.h"
#include "support/qt_widgets.h"

namespace {

using ChooserPanel = app_test::InQtWidgets<app_test::DataFolderTest>;

TEST_F(ChooserPanel, TheWindowMeetsThePanelsRules)
{
    bool measured = false;
    Driver driver;
    driver.then([&measured](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), QString("DATABASE NA SERVERU"));
        panel::expect_panel("database chooser", d);
        measured = true;
        button(d, "OK")->click();
    });
    for (int n = 0; n < 3; ++n)   // the restart box and what follows: their OK
        driver.then([](QDialog* d) {
            if (QAbstractButton* ok = button(d, "OK"))
                ok->click();
            else
                d->reject();
        });
    try {
        dbchooser::DATABASE_CHANGE();
    } catch (const osnovka::QuitProgram&) {
    }
    EXPECT_TRUE(measured);
}

} // namespace
