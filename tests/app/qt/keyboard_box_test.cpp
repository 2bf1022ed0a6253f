// The on-screen keyboard over the search and password boxes in real Qt widgets: docked
// by the box that asks for the text, covering none of its buttons and its entry; a box
// the screen has no room beside (for keys a finger's 40 px high) moves up over the
// keyboard rather than under it, or squeezes it.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QScreen>

#include "app/keyboard.h"
#include "platform/gui_qt/driver.h"
#include "platform/osnovka/input.h"
#include "support/app_fixture.h"
#include "support/dock_picture.h"
#include "support/keyboard_stand_in.h"
#include "support/qt_widgets.h"

namespace {

namespace fs = std::filesystem;

class BoxKeyboard : public app_test::InQtWidgets<app_test::DataFolderTest> {
protected:
    void TearDown() override
    {
        osnovka::set_keyboard_start({});
        InQtWidgets::TearDown();
    }
};

QRect on_screen(const QWidget* w)
{
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

TEST_F(BoxKeyboard, TheKeyboardCoversNothingOfTheBoxItServes)
{
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1366, 768));
    struct Case {
        const char* what;
        std::string prompt;
        bool masked;
        bool moves;   // the screen has no room beside the box where it opens
    };
    // In the middle of the screen the search and password boxes leave 187 px under them and
    // 227 px over them: too low for keys 40 px high.
    const Case cases[] = {
        {"search", "Traži po nazivu", false, true},
        {"password", "Upišite šifru administratora", true, true},
        {"long-text", "Prvi red;Drugi red;Treći red;Četvrti red;Peti red;Šesti red;Sedmi red;Osmi red", false,
         true},
    };
    osnovka::set_keyboard_start([] { app::start_keyboard(0); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folder = program_ / c.what;
        fs::create_directories(folder);
        const app_test::KeyboardStandIn keyboard(folder);
        Driver driver;
        driver.then([&](QDialog* d) {
            QAbstractButton* start = button(d, "TASTATURA");
            ASSERT_TRUE(start);
            const QRect opened = d->frameGeometry();
            start->click();
            const app_test::KeyboardStandIn::Report said = keyboard.report();
            const QRect dock = app_test::dock_of(said.args);
            app_test::save_dock_picture(d, dock, std::string("box-") + c.what);
            keyboard.end(said.pid);
            ASSERT_FALSE(dock.isEmpty()) << said.args;
            EXPECT_GE(app::keyboard_key_height(dock.height()), 40) << describe(dock);
            EXPECT_TRUE(d->screen()->availableGeometry().contains(dock)) << describe(dock);
            EXPECT_TRUE(d->screen()->availableGeometry().contains(d->frameGeometry())) << describe(d->frameGeometry());
            EXPECT_FALSE(dock.intersects(d->frameGeometry()))
                << describe(dock) << " covers the box " << describe(d->frameGeometry());
            for (QWidget* w : d->findChildren<QWidget*>()) {
                if (!w->isVisible() || !(qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w)))
                    continue;
                EXPECT_FALSE(dock.intersects(on_screen(w)))
                    << describe(dock) << " covers " << w->metaObject()->className() << " '"
                    << (qobject_cast<QAbstractButton*>(w) ? qobject_cast<QAbstractButton*>(w)->text().toStdString()
                                                          : std::string("entry"))
                    << "' " << describe(on_screen(w));
            }
            EXPECT_EQ(d->frameGeometry() != opened, c.moves)
                << describe(opened) << " -> " << describe(d->frameGeometry());
            auto* entry = d->findChild<QLineEdit*>("kupon-box-entry");
            ASSERT_TRUE(entry);
            EXPECT_EQ(d->focusWidget(), entry) << "the keys go into the entry";
            button(d, "Odustani")->click();
        });
        EXPECT_FALSE(osnovka::ask_input(c.prompt, "TRAŽI", "", c.masked, 0, true));
        EXPECT_TRUE(driver.done());
    }
}

} // namespace
