// The on-screen keyboard leaves with the box or card it came for, in real Qt widgets: a
// window filling the screen with a menu bar at its top and buttons at its bottom (as the
// main window, a picker or the transfer program's folder window have them) opens a
// password box, a search box and a card filling the screen; TASTATURA in each docks the
// keyboard over the window's buttons, and once the box or card has closed the keyboard
// covers none of them.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QScreen>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

#include "app/keyboard.h"
#include "platform/gui/dialog.h"
#include "platform/gui_qt/driver.h"
#include "platform/osnovka/input.h"
#include "runtime/process.h"
#include "support/app_fixture.h"
#include "support/dock_picture.h"
#include "support/keyboard_stand_in.h"
#include "support/qt_widgets.h"

namespace {

namespace fs = std::filesystem;
using gui::Element;
using gui::GetList;

using KeyboardLeaves = app_test::InQtWidgets<app_test::DataFolderTest>;

// A card filling the screen: a field low on it, TASTATURA, a "DA/NE" question and EXIT
// (its way out) at its bottom, as the ticket card has them.
struct Card {
    std::string text;
    GetList list;
    Card()
    {
        list.push_back(Element{.kind = gui::DCGET, .row = 560, .col = 40, .width = 400, .height = 40,
                               .link = gui::link(text), .id = "oField", .pixels = true});
        list.push_back(Element{.kind = gui::DCPUSHBUTTON, .caption = "TASTATURA", .row = 640, .col = 40,
                               .width = 200, .height = 60, .action = [] { app::start_keyboard(0); },
                               .pixels = true});
        list.push_back(Element{.kind = gui::DCPUSHBUTTON, .caption = "PITANJE", .row = 640, .col = 560,
                               .width = 200, .height = 60,
                               .action = [] { osnovka::ask_input("Napomena", "PITANJE"); }, .pixels = true});
        list.push_back(Element{.kind = gui::DCPUSHBUTTON, .caption = "EXIT", .row = 640, .col = 1120,
                               .width = 200, .height = 60, .action = [this] { gui::DC_READGUIEVENT(6, list); },
                               .way_out = true, .pixels = true});
    }
};

// The window under the box or card: a menu bar, buttons along its bottom.
struct Window {
    GetList list;
    std::function<void()> open;   // what its middle button opens; returns once it has closed
    Window()
    {
        list.push_back(Element{.kind = gui::DCMENUBAR, .id = "oMenuBar"});
        for (const char* entry : {"REGISTRI", "IZVEŠTAJI", "PODACI", "HELP"})
            list.push_back(Element{.kind = gui::DCSUBMENU, .caption = entry, .parent = "oMenuBar"});
        list.push_back(Element{.kind = gui::DCSUBMENU, .caption = "KRAJ", .parent = "oMenuBar",
                               .action = [this] { gui::DC_READGUIEVENT(6, list); }});
        list.push_back(Element{.kind = gui::DCPUSHBUTTON, .caption = "OTVORI", .row = 300, .col = 583,
                               .width = 200, .height = 60, .action = [this] { open(); }, .pixels = true});
        int col = 20;
        for (const char* caption : {"KUPONI - UPIS U KUPONE", "PREUZMI", "▶▶▶", "EXIT"}) {
            list.push_back(Element{.kind = gui::DCPUSHBUTTON, .caption = caption, .row = 580, .col = double(col),
                                   .width = 300, .height = 60, .pixels = true});
            col += 335;
        }
    }
};

void click(QDialog* d, const char* caption)
{
    QAbstractButton* b = button(d, caption);
    ASSERT_TRUE(b) << caption;
    b->click();
}

// Runs the window; its OTVORI runs `open` `times` times, the window being measured after
// each against the keyboard `said` tells of (its pid 0: none came up). `steps` answer
// what opens over the window, in turn.
std::vector<app_test::LeftOver> run_window(std::function<void()> open, const app_test::KeyboardStandIn::Report& said,
                                           std::vector<Driver::Step> steps, int times, const std::string& picture)
{
    std::vector<app_test::LeftOver> measured;
    Window window;
    window.open = std::move(open);
    Driver driver;
    driver.then([&](QDialog* d) {
        for (int n = 1; n <= times; ++n) {
            click(d, "OTVORI");   // returns once what it opened has closed
            QApplication::processEvents();
            measured.push_back(app_test::keyboard_left_over(d, said, picture + "-" + std::to_string(n)));
        }
        gui::DC_READGUIEVENT(6, window.list);
    });
    for (Driver::Step& step : steps)
        driver.then(std::move(step));
    gui::DialogOptions options;
    options.title = "PROZOR";
    options.geometry = gui::Geometry{0, 0, 1366, 728};
    gui::DC_READGUI(window.list, options);
    EXPECT_TRUE(driver.done());
    return measured;
}

// Docked below the password or search box over the window's bottom buttons, the
// keyboard goes with the box; TASTATURA in the next box brings it back there.
TEST_F(KeyboardLeaves, TheKeyboardLeavesWithTheBoxItCameFor)
{
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1366, 768));
    for (const bool masked : {true, false}) {
        const char* what = masked ? "password" : "search";
        SCOPED_TRACE(what);
        const fs::path folder = program_ / what;
        fs::create_directories(folder);
        const app_test::KeyboardStandIn keyboard(folder);
        const app_test::BoxesStartTheKeyboard start;
        app_test::KeyboardStandIn::Report said;
        std::vector<int> started;
        const auto in_box = [&](QDialog* d) {
            const bool still_up = !started.empty() && !app_test::KeyboardStandIn::ended(started.back());
            click(d, "TASTATURA");
            if (still_up) {   // the keyboard left up for the last box is shown again: nothing reports
                click(d, "Odustani");
                return;
            }
            said = keyboard.report();
            started.push_back(said.pid);
            const QRect dock = app_test::dock_of(said.args);
            EXPECT_FALSE(dock.intersects(d->frameGeometry())) << describe(dock);
            EXPECT_EQ(d->focusWidget(), d->findChild<QLineEdit*>("kupon-box-entry"));
            click(d, "Odustani");
        };
        const std::string prompt = masked ? "Upišite šifru" : "Traži po nazivu";
        const std::vector<app_test::LeftOver> after =
            run_window([&] { osnovka::ask_input(prompt, "TRAŽI", "", masked, 0, true); }, said, {in_box, in_box}, 2,
                       std::string("window-after-") + what);
        ASSERT_EQ(after.size(), 2U);
        for (const app_test::LeftOver& a : after) {
            EXPECT_TRUE(a.ended) << "the keyboard stays after its box";
            EXPECT_EQ(a.covered, "") << "the keyboard left over the window covers";
        }
        ASSERT_EQ(started.size(), 2U) << "TASTATURA in the next box starts the keyboard";
        EXPECT_NE(started[0], started[1]) << "TASTATURA in the next box starts it anew";
        EXPECT_TRUE(keyboard.shown_again().empty());
        for (const int pid : started)
            keyboard.end_if_running(pid);
    }
}

// Docked across the top of a card filling the screen (below it the field and EXIT), the
// keyboard stays while a box the card opens comes and goes, and leaves with the card:
// the menu bar of the window under it is free again.
TEST_F(KeyboardLeaves, TheKeyboardLeavesWithTheCardItCameFor)
{
    const app_test::KeyboardStandIn keyboard(program_);
    const app_test::BoxesStartTheKeyboard start;
    Card card;
    app_test::KeyboardStandIn::Report said;
    const auto on_card = [&](QDialog* d) {
        auto* field = d->findChild<QLineEdit*>("oField");
        ASSERT_TRUE(field);
        QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(field->width() / 2, field->height() / 2));
        QApplication::processEvents();
        click(d, "TASTATURA");
        said = keyboard.report();
        const QRect dock = app_test::dock_of(said.args);
        EXPECT_EQ(dock.y(), 0) << "docked across the top: " << describe(dock);
        click(d, "PITANJE");   // returns once its box has closed
        EXPECT_FALSE(app_test::KeyboardStandIn::ended(said.pid)) << "a box the card opened took the keyboard";
        click(d, "EXIT");
    };
    const auto question = [](QDialog* d) { click(d, "Odustani"); };
    gui::DialogOptions full;
    full.title = "KARTICA";
    full.geometry = gui::Geometry{0, 0, 1366, 728};
    const std::vector<app_test::LeftOver> after =
        run_window([&] { gui::DC_READGUI(card.list, full); }, said, {on_card, question}, 1, "window-after-card");
    ASSERT_EQ(after.size(), 1U);
    EXPECT_TRUE(after[0].ended) << "the keyboard stays after its card";
    EXPECT_EQ(after[0].covered, "") << "the keyboard left over the window covers";
    keyboard.end_if_running(said.pid);
}

// A keyboard started elsewhere, shown by TASTATURA in a box, is left running when the
// box closes.
TEST_F(KeyboardLeaves, AKeyboardStartedElsewhereIsLeftAlone)
{
    const app_test::KeyboardStandIn keyboard(program_);
    // Started again, the stand-in shows the running one and ends at once; the press
    // returns before that, and its end is seen from the event loop.
    const app_test::BoxesStartTheKeyboard start(600000);
    ASSERT_TRUE(rt::RUN_PROGRAM(keyboard.program().string(), {}, false).started);
    const app_test::KeyboardStandIn::Report elsewhere = keyboard.report();
    ASSERT_GT(elsewhere.pid, 0);
    const app_test::KeyboardStandIn::Report none;
    const auto in_box = [&keyboard](QDialog* d) {
        click(d, "TASTATURA");   // shows the running one
        while (keyboard.shown_again().empty())   // the start that shows it tells so, then ends
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        click(d, "Odustani");
    };
    run_window([] { osnovka::ask_input("Upišite šifru", "ŠIFRA", "", true, 0, true); }, none, {in_box}, 1,
               "window-after-box-elsewhere");
    EXPECT_EQ(keyboard.shown_again().size(), 1U);
    EXPECT_FALSE(app_test::KeyboardStandIn::ended(elsewhere.pid)) << "a keyboard started elsewhere was ended";
    keyboard.end_if_running(elsewhere.pid);
}

} // namespace
