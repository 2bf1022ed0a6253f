// The on-screen keyboard and the windows share the screen, in real Qt widgets: a list
// opened while the keyboard started from the main window is up, and a picker opened from
// the card the keyboard came for, fit into the part of the screen the keyboard leaves
// (their lists give up rows, their buttons and hint line stay whole); TASTATURA returns
// at once, and a keyboard that ends at once is told in a box when it does.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/keyboard.h"
#include "platform/gui/dialog.h"
#include "platform/osnovka/input.h"
#include "platform/osnovka/messages.h"
#include "platform/osnovkax/input.h"
#include "platform/gui_qt/driver.h"
#include "runtime/busy_wait.h"
#include "runtime/error.h"
#include "support/app_fixture.h"
#include "support/busy_budget.h"
#include "support/dock_picture.h"
#include "support/keyboard_stand_in.h"
#include "support/onboard_on_bus.h"
#include "support/qt_widgets.h"

namespace {

namespace fs = std::filesystem;
using gui::Element;
using gui::GetList;

using KeyboardWindows = app_test::InQtWidgets<app_test::DataFolderTest>;

void click(QDialog* d, const char* caption)
{
    QAbstractButton* b = button(d, caption);
    if (!b)
        if (auto* text = d->findChild<QLabel*>("kupon-box-text"))
            ADD_FAILURE() << text->text().toStdString();
    ASSERT_TRUE(b) << caption << " in " << d->windowTitle().toStdString();
    b->click();
}

QRect on_screen(const QWidget* w)
{
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

// A list window as the registers' lists and the pickers have it: its rows, a row of
// buttons under them and a hint line at its bottom; `height` high from `top`.
struct ListWindow {
    long pos = 1;
    GetList list;
    gui::DialogOptions options;
    ListWindow(int top, int width, int height)
    {
        list.push_back(Element{.kind = gui::DCBROWSE, .row = 10, .col = 10, .width = double(width - 40),
                               .height = double(height - 170), .id = "oBrowse",
                               .rows = {[] { return 40L; }, [this] { return pos; }, [this](long n) { pos = n; }, {}}});
        list.back().pixels = true;
        list.push_back(Element{.kind = gui::DCBROWSECOL, .caption = "NAZIV", .width = 30, .parent = "oBrowse",
                               .link = {[] { return rt::Value{std::string("ŽICA ČELIČNA")}; }, {}}});
        int col = 10;
        for (const char* caption : {"DODAJ", "IZMENI", "EXIT"}) {
            list.push_back(Element{.kind = gui::DCPUSHBUTTON, .caption = caption, .row = double(height - 150),
                                   .col = double(col), .width = 150, .height = 80, .pixels = true});
            col += 170;
        }
        list.back().action = [this] { gui::DC_READGUIEVENT(6, list); };
        list.push_back(Element{.kind = gui::DCPUSHBUTTON, .caption = "UPUTSTVO: dodir na red bira", .row = double(height - 60),
                               .col = 10, .width = double(width - 40), .height = 45, .pixels = true});
        options.title = "LISTA";
        options.geometry = gui::Geometry{0, top, width, height};
        options.grow_lists = true;
    }
    void run() { gui::DC_READGUI(list, options); }
};

// A card filling the screen: a field low on it and EXIT (its way out) at its bottom, as
// the ticket card has them; `buttons` go between them.
struct Card {
    std::string text;
    GetList list;
    explicit Card(std::vector<Element> buttons = {}, double field_row = 560, double exit_row = 640)
    {
        list.push_back(Element{.kind = gui::DCGET, .row = field_row, .col = 40, .width = 400, .height = 40,
                               .link = gui::link(text), .id = "oField", .pixels = true});
        for (Element& b : buttons)
            list.push_back(std::move(b));
        list.push_back(Element{.kind = gui::DCPUSHBUTTON, .caption = "EXIT", .row = exit_row, .col = 1120, .width = 200,
                               .height = 60, .action = [this] { gui::DC_READGUIEVENT(6, list); }, .way_out = true,
                               .pixels = true});
    }
    Card(const Card&) = delete;
    Card& operator=(const Card&) = delete;
    void run()
    {
        gui::DialogOptions full;
        full.title = "KARTICA";
        full.geometry = gui::Geometry{0, 0, 1366, 728};
        gui::DC_READGUI(list, full);
    }
};

// The buttons of a window with nothing to type into, one under another from its top to its
// bottom as the main window has them: no band a third of the screen high is clear of them.
GetList buttons_top_to_bottom(std::vector<std::pair<const char*, gui::Action>> buttons)
{
    GetList list;
    int row = 20;
    for (auto& [caption, action] : buttons) {
        list.push_back(Element{.kind = gui::DCPUSHBUTTON, .caption = caption, .row = double(row), .col = 40,
                               .width = 400, .height = 60, .action = std::move(action), .pixels = true});
        row += 220;
    }
    return list;
}

// Asserts that no keyboard stands over the window `where` names, nor runs.
void none_up(const char* where)
{
    EXPECT_EQ(gui::keyboard_area().width, 0) << "a keyboard stands over the " << where;
    EXPECT_TRUE(app::XRUN___STOP()) << "a keyboard runs over the " << where;
}

// Runs `main` as the main window is: filling the screen.
void run_main_window(GetList& main)
{
    gui::DialogOptions options;
    options.title = "GLAVNI PROZOR";
    options.geometry = gui::Geometry{0, 0, 1366, 728};
    gui::DC_READGUI(main, options);
}

// Taps the card's field, then its TASTATURA: the field typed into, the keyboard docked for it
// (followed by `docked`). nullptr when the card has no field.
QLineEdit* keyboard_on_field(QDialog* d, app_test::Docked& docked)
{
    auto* field = d->findChild<QLineEdit*>("oField");
    if (!field)
        return nullptr;
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(field->width() / 2, field->height() / 2));
    QApplication::processEvents();
    click(d, "TASTATURA");
    docked.follow();
    return field;
}

// What of the list window the keyboard at `dock` covers: its rows and buttons.
std::string covered_of_list(QDialog* d, const QRect& dock)
{
    std::string covered;
    for (const std::string& c : app_test::covered_by(dock, d))
        covered += "\n  " + c;
    auto* view = d->findChild<QTableView*>("oBrowse");
    if (!view)
        return covered + "\n  no list";
    if (dock.intersects(on_screen(view)))
        covered += "\n  the rows at " + describe(on_screen(view));
    if (view->verticalHeader()->count() > 0 && on_screen(view).height() < 2 * view->rowHeight(0))
        covered += "\n  fewer than two rows in view";
    return covered;
}

// The keyboard started from the main window (FIRMA, "Aktiviraj virtuelnu tastaturu")
// stands across the screen's bottom: a list opened then fits above it, its rows, its
// buttons and its hint line clear of it; once the keyboard has ended (here on its own),
// a list opened takes the whole screen again.
TEST_F(KeyboardWindows, AListOpenedWhileTheKeyboardIsUpFitsAboveIt)
{
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1366, 768));
    const app_test::KeyboardStandIn keyboard(program_);
    app_test::KeyboardStandIn::Report said;
    QRect dock;
    GetList main;
    main.push_back(Element{.kind = gui::DCPUSHBUTTON, .caption = "TASTATURA", .row = 300, .col = 40, .width = 300,
                           .height = 60, .action = [] { app::start_keyboard(0); }, .pixels = true});
    main.push_back(Element{.kind = gui::DCPUSHBUTTON, .caption = "LISTA", .row = 300, .col = 400, .width = 300,
                           .height = 60, .action = [] { ListWindow(0, 1366, 728).run(); }, .pixels = true});
    main.push_back(Element{.kind = gui::DCPUSHBUTTON, .caption = "KRAJ", .row = 300, .col = 800, .width = 300,
                           .height = 60, .action = [&main] { gui::DC_READGUIEVENT(6, main); }, .pixels = true});
    std::vector<int> list_heights;
    Driver driver;
    driver.then([&](QDialog* d) {
        click(d, "TASTATURA");
        said = keyboard.report();
        dock = app_test::dock_of(said.args);
        EXPECT_EQ(dock.bottom(), 767) << "across the bottom: " << describe(dock);
        click(d, "LISTA");   // returns once the list has closed
        keyboard.end(said.pid);   // the keyboard ends on its own (its own menu's Quit)
        for (int n = 0; n < 100000 && gui::keyboard_area().width > 0; ++n)   // told from the event loop
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        EXPECT_EQ(gui::keyboard_area().width, 0) << "the ended keyboard still takes room";
        click(d, "LISTA");
        click(d, "KRAJ");
    });
    driver.then([&](QDialog* d) {
        app_test::save_dock_picture(d, dock, "list-over-keyboard");
        EXPECT_EQ(covered_of_list(d, dock), "") << "the keyboard at " << describe(dock) << " covers";
        EXPECT_TRUE(d->screen()->availableGeometry().contains(d->frameGeometry())) << describe(d->frameGeometry());
        list_heights.push_back(d->height());
        click(d, "EXIT");
    });
    driver.then([&](QDialog* d) {
        list_heights.push_back(d->height());
        click(d, "EXIT");
    });
    run_main_window(main);
    EXPECT_TRUE(driver.done());
    ASSERT_EQ(list_heights.size(), 2U);
    EXPECT_LT(list_heights[0], list_heights[1]) << "without the keyboard the list takes the whole screen";
}

// A card too high for the part of the screen the keyboard leaves takes the whole screen:
// the keyboard started from the main window moves clear of the card's way out, and
// leaves with the card.
TEST_F(KeyboardWindows, ACardTooHighForThePartLeftMovesTheKeyboardClearOfIt)
{
    const app_test::KeyboardStandIn keyboard(program_);
    Card card;
    GetList main;
    main.push_back(Element{.kind = gui::DCPUSHBUTTON, .caption = "TASTATURA", .row = 300, .col = 40, .width = 300,
                           .height = 60, .action = [] { app::start_keyboard(0); }, .pixels = true});
    main.push_back(Element{.kind = gui::DCPUSHBUTTON, .caption = "KARTICA", .row = 300, .col = 400, .width = 300,
                           .height = 60, .action = [&card] { card.run(); }, .pixels = true});
    main.push_back(Element{.kind = gui::DCPUSHBUTTON, .caption = "KRAJ", .row = 300, .col = 800, .width = 300,
                           .height = 60, .action = [&main] { gui::DC_READGUIEVENT(6, main); }, .pixels = true});
    app_test::KeyboardStandIn::Report first, moved;
    Driver driver;
    driver.then([&](QDialog* d) {
        click(d, "TASTATURA");
        first = keyboard.report();
        EXPECT_EQ(app_test::dock_of(first.args).bottom(), 767) << first.args;
        click(d, "KARTICA");   // returns once the card has closed
        EXPECT_TRUE(app_test::KeyboardStandIn::ended(moved.pid)) << "the keyboard stays after the card";
        click(d, "KRAJ");
    });
    driver.then([&](QDialog* d) {
        ASSERT_TRUE(app_test::KeyboardStandIn::ended(first.pid)) << "the keyboard stays over the card";
        moved = keyboard.report();
        const QRect dock = app_test::dock_of(moved.args);
        app_test::save_dock_picture(d, dock, "card-keyboard-moved");
        std::string covered;
        for (const std::string& c : app_test::covered_by(dock, d))
            covered += "\n  " + c;
        EXPECT_EQ(covered, "") << "the keyboard at " << describe(dock) << " covers";
        click(d, "EXIT");
    });
    run_main_window(main);
    EXPECT_TRUE(driver.done());
    keyboard.end_if_running(first.pid);
    if (moved.pid > 0)
        keyboard.end_if_running(moved.pid);
}

// A card filling the screen has the keyboard across its top (its field and EXIT are low
// on it); the picker the card opens then (a list 564 px high, as the chief and worker
// pickers are) comes below the keyboard, its rows, scroll bar and buttons clear of it.
TEST_F(KeyboardWindows, APickerOpenedFromTheCardComesClearOfItsKeyboard)
{
    const app_test::KeyboardStandIn keyboard(program_);
    Card card({Element{.kind = gui::DCPUSHBUTTON, .caption = "TASTATURA", .row = 640, .col = 40, .width = 200,
                       .height = 60, .action = [] { app::start_keyboard(0); }, .pixels = true},
               Element{.kind = gui::DCPUSHBUTTON, .caption = "◀", .row = 560, .col = 460, .width = 60, .height = 40,
                       .action = [] { ListWindow(100, 700, 564).run(); }, .pixels = true}});
    app_test::KeyboardStandIn::Report said;
    QRect dock;
    Driver driver;
    driver.then([&](QDialog* d) {
        auto* field = d->findChild<QLineEdit*>("oField");
        ASSERT_TRUE(field);
        QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(field->width() / 2, field->height() / 2));
        QApplication::processEvents();
        click(d, "TASTATURA");
        said = keyboard.report();
        dock = app_test::dock_of(said.args);
        EXPECT_EQ(dock.y(), 0) << "docked across the top: " << describe(dock);
        click(d, "◀");
        click(d, "EXIT");
    });
    driver.then([&](QDialog* d) {
        app_test::save_dock_picture(d, dock, "picker-below-keyboard");
        EXPECT_EQ(covered_of_list(d, dock), "") << "the keyboard at " << describe(dock) << " covers";
        click(d, "EXIT");
    });
    card.run();
    EXPECT_TRUE(driver.done());
    keyboard.end_if_running(said.pid);
}

// A card whose field is typed into high on it and whose EXIT stands low has the keyboard
// across its middle, right above EXIT, leaving 384 px above it: a picker opened from the
// card (a list 564 px high, as the worker picker is) and the calendar (six weeks of
// finger-sized days and OK, Odustani under them) have the keyboard move across the
// screen's bottom for them, as low as keys 40 px high allow, and stand in the room above
// it, laid out there, not stacked over it: the picker with five rows at least, none of
// them, nor its buttons, under the keyboard; the calendar's weeks and buttons all clear
// of it. Once each has closed, the keyboard stands where it stood for the card again.
TEST_F(KeyboardWindows, APickerAndTheCalendarOpenedFromTheCardGetRoomAndTheKeyboardComesBack)
{
    const app_test::KeyboardStandIn keyboard(program_);
    Card card({Element{.kind = gui::DCPUSHBUTTON, .caption = "TASTATURA", .row = 640, .col = 40, .width = 200,
                       .height = 60, .action = [] { app::start_keyboard(0); }, .pixels = true},
               Element{.kind = gui::DCPUSHBUTTON, .caption = "◀", .row = 80, .col = 460, .width = 60, .height = 40,
                       .action = [] { ListWindow(100, 700, 564).run(); }, .pixels = true},
               Element{.kind = gui::DCPUSHBUTTON, .caption = "▼ Kalendar", .row = 80, .col = 540, .width = 200,
                       .height = 40, .action = [] { gui::DC_POPDATE(rt::Date::from_ymd(2026, 7, 1)); },
                       .pixels = true}},
              80);
    app_test::Docked docked{keyboard};
    QRect for_card;
    Driver driver;
    driver.then([&](QDialog* d) {
        QLineEdit* field = keyboard_on_field(d, docked);
        ASSERT_TRUE(field);
        for_card = docked.dock;
        EXPECT_GT(for_card.y(), 300) << "across the card's middle: " << describe(for_card);
        EXPECT_LT(for_card.bottom(), 767) << "across the card's middle: " << describe(for_card);
        for (const char* opens : {"◀", "▼ Kalendar"}) {
            SCOPED_TRACE(opens);
            click(d, opens);   // returns once what it opened has closed
            docked.follow();
            EXPECT_EQ(docked.dock, for_card) << "the keyboard is not back on the card";
            EXPECT_EQ(d->focusWidget(), field) << "the keys go into the card's field again";
        }
        click(d, "EXIT");
    });
    driver.then([&](QDialog* d) {   // the picker
        docked.follow();
        app_test::save_dock_picture(d, docked.dock, "picker-room-from-card");
        EXPECT_EQ(covered_of_list(d, docked.dock), "") << "the keyboard at " << describe(docked.dock) << " covers";
        auto* view = d->findChild<QTableView*>("oBrowse");
        ASSERT_TRUE(view);
        EXPECT_GE(view->viewport()->height() / view->rowHeight(0), 5) << "rows in view";
        EXPECT_TRUE(d->screen()->availableGeometry().contains(d->frameGeometry())) << describe(d->frameGeometry());
        EXPECT_GE(app::keyboard_key_height(docked.dock.height()), 40) << describe(docked.dock);
        click(d, "EXIT");
    });
    driver.then([&](QDialog* d) {   // the calendar
        docked.follow();
        app_test::save_dock_picture(d, docked.dock, "calendar-room-from-card");
        ASSERT_EQ(d->objectName(), "kupon-calendar");
        QWidget* weeks = d->findChild<QWidget*>("qt_calendar_calendarview");
        ASSERT_TRUE(weeks);
        std::string covered;
        for (QWidget* w : {weeks, static_cast<QWidget*>(button(d, "OK")), static_cast<QWidget*>(button(d, "Odustani"))}) {
            ASSERT_TRUE(w);
            if (docked.dock.intersects(on_screen(w)) || !d->screen()->availableGeometry().contains(on_screen(w)))
                covered += "\n  " + w->objectName().toStdString() + " " + describe(on_screen(w));
        }
        EXPECT_EQ(covered, "") << "the keyboard at " << describe(docked.dock) << " covers, or off the screen";
        EXPECT_GE(app::keyboard_key_height(docked.dock.height()), 40) << describe(docked.dock);
        click(d, "Odustani");
    });
    card.run();
    EXPECT_TRUE(driver.done());
    keyboard.end_if_running(docked.said.pid);
}

// A main window whose buttons run from its top to its bottom leaves the keyboard no band
// clear of them: TASTATURA there (the menu's "Aktiviraj virtuelnu tastaturu") starts no
// keyboard over it. The keyboard comes with the card opened next (it has a field to type
// into) and leaves with it; a list (nothing to type into) gets none, nor does the main
// window opened anew; the next card has it again, until it ends on its own.
TEST_F(KeyboardWindows, AKeyboardAskedForOverTheMainWindowComesWithTheWindowsToTypeInto)
{
    const app_test::KeyboardStandIn keyboard(program_);
    Card card;
    GetList main = buttons_top_to_bottom({{"TASTATURA", [] { app::start_keyboard(0); }},
                                          {"KARTICA", [&card] { card.run(); }},
                                          {"LISTA", [] { ListWindow(0, 1366, 728).run(); }},
                                          {"KRAJ", [&main] { gui::DC_READGUIEVENT(6, main); }}});
    std::vector<app_test::KeyboardStandIn::Report> came;
    const auto card_has_it = [&](QDialog* d) {
        came.push_back(keyboard.report());
        const QRect dock = app_test::dock_of(came.back().args);
        std::string covered;
        for (const std::string& c : app_test::covered_by(dock, d))
            covered += "\n  " + c;
        EXPECT_EQ(covered, "") << "the keyboard at " << describe(dock) << " covers";
        click(d, "EXIT");
    };
    std::string noted;
    Driver driver;
    driver.then([&](QDialog* d) {
        click(d, "TASTATURA");   // returns once its note has closed
        none_up("main window");
        EXPECT_NE(noted.find("sledećim prozorom"), std::string::npos) << "the tap is not answered: " << noted;
        click(d, "LISTA");
        click(d, "KARTICA");   // returns once the card has closed
        ASSERT_EQ(came.size(), 1U) << "no keyboard came with the card";
        EXPECT_TRUE(app_test::KeyboardStandIn::ended(came[0].pid)) << "the keyboard stays after the card";
        none_up("main window after the card");
        click(d, "KRAJ");
    });
    driver.then([&](QDialog* box) {   // the note: the keyboard comes with the next window to type into
        if (auto* text = box->findChild<QLabel*>("kupon-box-text"))
            noted = text->text().toStdString();
        click(box, "OK");
    });
    driver.then([&](QDialog* d) {
        none_up("list");
        click(d, "EXIT");
    });
    driver.then(card_has_it);
    driver.then([&](QDialog* d) {   // the main window opened anew, as a change of shift does
        none_up("main window opened anew");
        click(d, "KARTICA");
        ASSERT_EQ(came.size(), 2U) << "no keyboard came with the second card";
        click(d, "KARTICA");
        click(d, "KRAJ");
    });
    driver.then([&](QDialog* d) {
        came.push_back(keyboard.report());
        // The operator quits it (its own menu) once it has stood a while: a keyboard that
        // ends within the moment of its start did not come up, which a box tells.
        const auto start = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(1600))
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        keyboard.quit();
        for (int n = 0; n < 100000 && gui::keyboard_area().width > 0; ++n)   // told from the event loop
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        click(d, "EXIT");
    });
    driver.then([&](QDialog* d) {   // the third card: the keyboard is no longer asked for
        none_up("card after the keyboard was quit");
        click(d, "EXIT");
    });
    run_main_window(main);
    run_main_window(main);
    EXPECT_TRUE(driver.done());
    for (const app_test::KeyboardStandIn::Report& r : came)
        keyboard.end_if_running(r.pid);
}

// A window with nothing to type into opened from a card whose keyboard is up, filling the
// screen with buttons from its top to its bottom, has no keyboard over it: the card's
// keyboard ends while it is open and comes back to the card, at its place there, once it
// has closed; the next card opens without one (it was asked for that card only).
TEST_F(KeyboardWindows, TheCardsKeyboardEndsOverAWindowWithNothingToTypeInto)
{
    const app_test::KeyboardStandIn keyboard(program_);
    GetList panel = buttons_top_to_bottom({{"A", {}}, {"B", {}}, {"C", {}}, {"EXIT", [&panel] {
                                               gui::DC_READGUIEVENT(6, panel);
                                           }}});
    Card card({Element{.kind = gui::DCPUSHBUTTON, .caption = "TASTATURA", .row = 640, .col = 40, .width = 200,
                       .height = 60, .action = [] { app::start_keyboard(0); }, .pixels = true},
               Element{.kind = gui::DCPUSHBUTTON, .caption = "PANEL", .row = 560, .col = 460, .width = 200,
                       .height = 40, .action = [&panel] { run_main_window(panel); }, .pixels = true}});
    app_test::KeyboardStandIn::Report said;
    Driver driver;
    driver.then([&](QDialog* d) {
        click(d, "TASTATURA");
        said = keyboard.report();
        click(d, "PANEL");
        const app_test::KeyboardStandIn::Report back = keyboard.report();
        EXPECT_EQ(back.args, said.args) << "the keyboard is not back on the card where it stood";
        said = back;
        click(d, "EXIT");
    });
    driver.then([&](QDialog* d) {
        EXPECT_TRUE(app_test::KeyboardStandIn::ended(said.pid)) << "the card's keyboard stays over the panel";
        none_up("panel");
        click(d, "EXIT");
    });
    driver.then([&](QDialog* d) {
        none_up("next card");
        click(d, "EXIT");
    });
    card.run();
    card.run();
    EXPECT_TRUE(driver.done());
    keyboard.end_if_running(said.pid);
}

// TASTATURA returns as soon as the keyboard is started, whatever moment is given to see
// whether it stays: the window answers while the keyboard comes up. A keyboard that ends
// at once is told in a box from the window's event loop when it does.
TEST_F(KeyboardWindows, TastaturaReturnsAtOnceAndAKeyboardThatEndsIsToldLater)
{
    const app_test::KeyboardStandIn keyboard(program_);
    GetList window;
    window.push_back(Element{.kind = gui::DCPUSHBUTTON, .caption = "TASTATURA", .row = 300, .col = 40, .width = 300,
                             .height = 60, .action = [] { app::start_keyboard(600000); }, .pixels = true});
    window.push_back(Element{.kind = gui::DCPUSHBUTTON, .caption = "KRAJ", .row = 300, .col = 800, .width = 300,
                             .height = 60, .action = [&window] { gui::DC_READGUIEVENT(6, window); }, .pixels = true});
    std::string told;
    Driver driver;
    driver.then([&](QDialog* d) {
        click(d, "TASTATURA");   // the stand-in stays until it is ended below
        const app_test::KeyboardStandIn::Report said = keyboard.report();
        EXPECT_FALSE(app_test::KeyboardStandIn::ended(said.pid));
        app::end_started_keyboards();
        EXPECT_TRUE(app_test::KeyboardStandIn::ended(said.pid));
        // One that cannot come up: it ends at once, and the box comes from the event loop.
        fs::remove(keyboard.program());
        fs::copy_file("/bin/false", keyboard.program());
        click(d, "TASTATURA");
    });
    driver.then([&](QDialog* box) {
        if (auto* text = box->findChild<QLabel*>("kupon-box-text"))
            told = text->text().toStdString();
        box->close();
        QTimer::singleShot(0, [&window] { gui::DC_READGUIEVENT(6, window); });
    });
    gui::DialogOptions options;
    options.title = "PROZOR";
    gui::DC_READGUI(window, options);
    EXPECT_TRUE(driver.done());
    EXPECT_NE(told.find("Tastatura se nije pokrenula: onboard"), std::string::npos) << told;
}

// The keyboard asked for over the main window comes with the boxes that have a field too
// (the administrator's password, a picker's search, the two fields of a group swap), also
// one without its own TASTATURA, where it covers neither the entry nor OK and Odustani,
// and leaves with each; a card whose fields are all protected (one to view) gets none,
// and TASTATURA there brings none either, but says where it comes.
TEST_F(KeyboardWindows, TheKeyboardAskedForComesWithEveryBoxToTypeIntoAndNotWithACardToView)
{
    const app_test::KeyboardStandIn keyboard(program_);
    const app_test::BoxesStartTheKeyboard start;
    std::string viewed = "JOŠ NIŠTA";
    GetList view;
    view.push_back(Element{.kind = gui::DCGET, .row = 100, .col = 40, .width = 400, .height = 40,
                           .link = gui::link(viewed), .id = "oField", .pixels = true});
    view.push_back(Element{.kind = gui::DCPUSHBUTTON, .caption = "TASTATURA", .row = 200, .col = 40, .width = 200,
                           .height = 60, .action = [] { app::start_keyboard(0); }, .pixels = true});
    view.push_back(Element{.kind = gui::DCPUSHBUTTON, .caption = "EXIT", .row = 200, .col = 300, .width = 200,
                           .height = 60, .action = [&view] { gui::DC_READGUIEVENT(6, view); }, .way_out = true,
                           .pixels = true});
    const auto run_view = [&view] {
        gui::DialogOptions options;
        options.title = "VIDI";
        options.protect = [] { return true; };
        gui::DC_READGUI(view, options);
    };
    GetList main = buttons_top_to_bottom(
        {{"TASTATURA", [] { app::start_keyboard(0); }},
         {"BOKSOVI",
          [] {
              osnovka::ask_input("Šifra", "ADMINISTRATOR", "", true);
              osnovkax::ENTER_KEY("Traži po nazivu", "", std::string(20, ' '));
              osnovkax::EUPIS2(" ", " ", 1, "ZAMENA GRUPA", "A sa B", true);
          }},
         {"VIDI", run_view},
         {"KRAJ", [&main] { gui::DC_READGUIEVENT(6, main); }}});
    std::vector<app_test::KeyboardStandIn::Report> came;
    std::vector<std::string> boxes;
    const auto box_has_it = [&](QDialog* box) {
        boxes.push_back(box->windowTitle().toStdString());
        QApplication::processEvents();
        came.push_back(keyboard.report());
        const QRect dock = app_test::dock_of(came.back().args);
        std::string covered;
        for (const std::string& c : app_test::covered_by(dock, box))
            covered += "\n  " + c;
        EXPECT_EQ(covered, "") << box->windowTitle().toStdString() << ": the keyboard at " << describe(dock)
                               << " covers";
        EXPECT_GE(dock.width() / 18, 40) << describe(dock);
        auto* entry = box->findChild<QLineEdit*>("kupon-box-entry");
        ASSERT_TRUE(entry);
        entry->setText("A");
        click(box, "OK");
    };
    const auto note = [&](QDialog* box) { click(box, "OK"); };
    Driver driver;
    driver.then([&](QDialog* d) {
        click(d, "TASTATURA");
        click(d, "BOKSOVI");   // returns once the boxes have closed
        for (const app_test::KeyboardStandIn::Report& r : came)
            EXPECT_TRUE(app_test::KeyboardStandIn::ended(r.pid)) << "the keyboard stays after its box";
        click(d, "VIDI");
        click(d, "KRAJ");
    });
    driver.then(note);
    driver.then(box_has_it);   // the password box (no TASTATURA of its own)
    driver.then(box_has_it);   // the search
    driver.then(box_has_it);   // the group swap's two fields
    driver.then(box_has_it);
    driver.then([&](QDialog* d) {
        QApplication::processEvents();
        none_up("card to view");
        click(d, "TASTATURA");   // answered by a note, no keyboard
        none_up("card to view after its TASTATURA");
        click(d, "EXIT");
    });
    driver.then(note);
    run_main_window(main);
    EXPECT_TRUE(driver.done());
    EXPECT_EQ(boxes.size(), 4U);
    EXPECT_EQ(came.size(), 4U);
    for (const app_test::KeyboardStandIn::Report& r : came)
        keyboard.end_if_running(r.pid);
}

// The keyboard asked for over the main window comes with each card. Hidden with its own ×
// (onboard goes on running unseen: its bus says it is not visible) while a card is open, it
// is ended by the box the card opens next, and it still comes with the next card: a
// register's card has no TASTATURA to bring it back.
TEST_F(KeyboardWindows, AKeyboardHiddenWithItsCloseKeyComesBackWithTheNextCard)
{
    const test_support::PrivateSessionBus bus;
    if (!bus.up())
        GTEST_SKIP() << "dbus-daemon is missing (scripts/deps.sh installs it)";
    const test_support::OnboardOnBus keyboard(program_);
    Card card({Element{.kind = gui::DCPUSHBUTTON, .caption = "PORUKA", .row = 560, .col = 460, .width = 200,
                       .height = 40, .action = [] { osnovka::C__PORUKA("Snimljeno", "PORUKA"); }, .pixels = true}});
    GetList main = buttons_top_to_bottom({{"TASTATURA", [] { app::start_keyboard(0); }},
                                          {"KARTICA", [&card] { card.run(); }},
                                          {"KRAJ", [&main] { gui::DC_READGUIEVENT(6, main); }}});
    std::vector<test_support::OnboardOnBus::Report> came;
    Driver driver;
    driver.then([&](QDialog* d) {
        click(d, "TASTATURA");   // returns once its note has closed
        click(d, "KARTICA");
        click(d, "KARTICA");
        click(d, "KRAJ");
    });
    driver.then([&](QDialog* box) { click(box, "OK"); });   // the note
    driver.then([&](QDialog* d) {   // the first card: the keyboard comes, and is hidden
        came.push_back(keyboard.report());
        keyboard.hide();
        click(d, "PORUKA");   // returns once the box has closed
        keyboard.show();
        EXPECT_TRUE(app_test::KeyboardStandIn::ended(came.back().pid)) << "the hidden keyboard runs on";
        click(d, "EXIT");
    });
    driver.then([&](QDialog* box) {   // the box the card opened
        none_up("box opened while the keyboard is hidden");
        click(box, "OK");
    });
    driver.then([&](QDialog* d) {   // the next card
        const bool up = gui::keyboard_area().width > 0;
        EXPECT_TRUE(up) << "no keyboard with the card after it was hidden";
        if (up)
            came.push_back(keyboard.report());
        click(d, "EXIT");
    });
    run_main_window(main);
    EXPECT_TRUE(driver.done());
    EXPECT_EQ(came.size(), 2U);
    for (const test_support::OnboardOnBus::Report& r : came)
        keyboard.end_if_running(r.pid);
    EXPECT_TRUE(bus.started_by_bus().empty()) << "the bus started a keyboard";
}

// The wait box that opens over a card whose keyboard stands across its middle (its field
// high, EXIT at 560 px: the keyboard right above EXIT leaves some 300 px above it) gets its
// whole text in view: the keyboard moves across the screen's bottom for it, as low as keys
// 40 px high allow, and the box stands above it, unsqueezed, its text without a scroll bar.
// Once it has closed, the keyboard stands where it stood for the card again.
TEST_F(KeyboardWindows, TheWaitBoxFitsBesideTheKeyboardOfACard)
{
    const test_support::BusyBudget budget("600000");
    const app_test::KeyboardStandIn keyboard(program_);
    Card card({Element{.kind = gui::DCPUSHBUTTON, .caption = "TASTATURA", .row = 560, .col = 40, .width = 200,
                       .height = 60, .action = [] { app::start_keyboard(0); }, .pixels = true},
               Element{.kind = gui::DCPUSHBUTTON, .caption = "ČEKAJ", .row = 80, .col = 460, .width = 200,
                       .height = 40,
                       .action =
                           [] {
                               rt::wait_while_busy("KUPON1.DBF (RADNA LISTA KUPONA)", [] {
                                   rt::set_last_error("Tabela je zauzeta: KUPON1.DBF", rt::ErrorKind::Busy);
                                   return false;
                               });
                           },
                       .pixels = true}},
              80, 560);
    app_test::Docked docked{keyboard};
    QRect for_card;
    Driver driver;
    driver.then([&](QDialog* d) {
        ASSERT_TRUE(keyboard_on_field(d, docked));
        for_card = docked.dock;
        EXPECT_GT(for_card.y(), 200) << "across the card's middle: " << describe(for_card);
        EXPECT_LT(for_card.y(), 340) << "across the card's middle: " << describe(for_card);
        click(d, "ČEKAJ");   // returns once the wait is given up
        docked.follow();
        EXPECT_EQ(docked.dock, for_card) << "the keyboard is not back on the card";
        click(d, "EXIT");
    });
    driver.then([&](QDialog* d) {   // the wait box
        docked.follow(false);
        app_test::save_dock_picture(d, docked.dock, "wait-box-beside-card-keyboard");
        ASSERT_EQ(d->objectName(), "kupon-busy-wait");
        EXPECT_FALSE(docked.dock.intersects(d->frameGeometry()))
            << "the keyboard at " << describe(docked.dock) << " under the box at " << describe(d->frameGeometry());
        EXPECT_TRUE(d->screen()->availableGeometry().contains(d->frameGeometry())) << describe(d->frameGeometry());
        auto* scroll = d->findChild<QScrollArea*>("kupon-box-scroll");
        ASSERT_TRUE(scroll);
        EXPECT_FALSE(scroll->verticalScrollBar()->isVisible()) << "its text scrolls in " << describe(d->geometry());
        EXPECT_GE(app::keyboard_key_height(docked.dock.height()), 40) << describe(docked.dock);
        click(d, "ODUSTANI");
    });
    card.run();
    EXPECT_TRUE(driver.done());
    keyboard.end_if_running(docked.said.pid);
}

} // namespace
