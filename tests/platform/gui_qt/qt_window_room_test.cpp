// The room windows and boxes get: the screen's free area, without the on-screen
// keyboard's place while one is shown. A list window taller than its room gives up whole
// rows and keeps its buttons and hint line; a box opened while the keyboard is up comes
// clear of it.
#include <QAbstractButton>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QTableView>

#include "driver.h"
#include "platform/gui/backend.h"
#include "platform/gui/dialog.h"
#include "platform/gui_qt/qt_backend.h"
#include "platform/gui_qt/qt_touch.h"

namespace {

using gui::Element;
using gui::Geometry;
using gui::GetList;

class WindowRoom : public ::testing::Test {
protected:
    void SetUp() override { gui_qt::install_qt_backend(); }
    void TearDown() override
    {
        gui::set_keyboard_area(Geometry{});
        gui::install_backend(nullptr);
    }
};

QRect on_screen(const QWidget* w)
{
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

std::string text(const Geometry& g)
{
    return describe(QRect(g.x, g.y, g.width, g.height));
}

// The part of the free area a keyboard leaves: the largest one above, below or beside it.
TEST(KeyboardArea, TheLargestPartTheKeyboardLeaves)
{
    const Geometry free{0, 0, 1366, 768};
    struct Case {
        Geometry keyboard;
        Geometry left;
    };
    const Case cases[] = {
        {{0, 0, 0, 0}, {0, 0, 1366, 768}},              // none shown
        {{0, 512, 1366, 256}, {0, 0, 1366, 512}},       // across the bottom
        {{0, 0, 1366, 256}, {0, 256, 1366, 512}},       // across the top
        {{866, 512, 500, 256}, {0, 0, 1366, 512}},      // bottom right: above it is larger
        {{0, 0, 400, 768}, {400, 0, 966, 768}},         // a whole side
        {{0, 900, 1366, 200}, {0, 0, 1366, 768}},       // off the free area
        {{0, 700, 1366, 256}, {0, 0, 1366, 700}},       // partly off it
    };
    for (const Case& c : cases) {
        const Geometry left = gui::area_beside(free, c.keyboard);
        EXPECT_EQ(text(left), text(c.left)) << "keyboard at " << text(c.keyboard);
    }
}

// A list window with rows, buttons under them and a hint line.
struct ListWindow {
    long pos = 1;
    GetList list;
    ListWindow()
    {
        list.push_back(Element{.kind = gui::DCBROWSE, .row = 10, .col = 10, .width = 1300, .height = 800,
                               .id = "oBrowse",
                               .rows = {[] { return 60L; }, [this] { return pos; }, [this](long n) { pos = n; }, {}}});
        list.back().pixels = true;
        list.push_back(Element{.kind = gui::DCBROWSECOL, .caption = "NAZIV", .width = 30, .parent = "oBrowse",
                               .link = {[] { return rt::Value{std::string("KOTUR")}; }, {}}});
        list.push_back(Element{.kind = gui::DCPUSHBUTTON, .caption = "EXIT", .row = 830, .col = 10, .width = 150,
                               .height = 80, .pixels = true});
        list.push_back(Element{.kind = gui::DCPUSHBUTTON, .caption = "UPUTSTVO", .row = 920, .col = 10,
                               .width = 1300, .height = 45, .pixels = true});
    }
};

// Taller than the screen, or than the part the keyboard leaves, a list window shows
// fewer rows: its buttons and hint line stay whole inside its room.
TEST_F(WindowRoom, AListTallerThanItsRoomGivesUpRowsAndKeepsItsButtons)
{
    for (const Geometry& keyboard : {Geometry{}, Geometry{0, 512, 1366, 256}, Geometry{0, 0, 1366, 256}}) {
        SCOPED_TRACE("keyboard at " + text(keyboard));
        gui::set_keyboard_area(keyboard);
        const Geometry left = gui::window_free_area();
        const QRect room(left.x, left.y, left.width, left.height);
        ListWindow w;
        Driver driver;
        driver.then([&](QDialog* d) {
            EXPECT_TRUE(room.contains(d->frameGeometry())) << describe(d->frameGeometry()) << " in " << describe(room);
            for (const char* caption : {"EXIT", "UPUTSTVO"}) {
                QAbstractButton* b = button(d, caption);
                ASSERT_TRUE(b) << caption;
                EXPECT_TRUE(room.contains(on_screen(b))) << caption << " at " << describe(on_screen(b));
                EXPECT_TRUE(QRect(QPoint(0, 0), d->size()).contains(b->geometry())) << caption << " cut";
            }
            auto* view = d->findChild<QTableView*>("oBrowse");
            ASSERT_TRUE(view);
            EXPECT_LE(on_screen(view).bottom(), on_screen(button(d, "EXIT")).top()) << "the rows reach the buttons";
            EXPECT_GE(view->viewport()->height(), 2 * view->rowHeight(0));
            d->close();
        });
        gui::DialogOptions options;
        options.title = "LISTA";
        options.geometry = Geometry{0, 0, 1366, 1000};
        options.grow_lists = true;
        gui::DC_READGUI(w.list, options);
        EXPECT_TRUE(driver.done());
    }
}

// A question box opened while the keyboard stands across the bottom comes above it; a
// window too high for the part above keeps the whole screen rather than being cut.
TEST_F(WindowRoom, ABoxOpenedWhileTheKeyboardIsUpComesClearOfIt)
{
    const QRect keyboard(0, 512, 1366, 256);
    gui::set_keyboard_area(Geometry{keyboard.x(), keyboard.y(), keyboard.width(), keyboard.height()});
    Driver driver;
    driver.then([&](QDialog* d) {
        EXPECT_FALSE(keyboard.intersects(d->frameGeometry())) << describe(d->frameGeometry());
        d->close();
    });
    gui::Box box;
    box.kind = gui::BoxKind::Question;
    box.title = "PITANJE";
    box.lines = {"Prvi red", "Drugi red", "Treći red"};
    gui::show_box(box);
    EXPECT_TRUE(driver.done());

    GetList card;
    card.push_back(Element{.kind = gui::DCPUSHBUTTON, .caption = "EXIT", .row = 640, .col = 10, .width = 200,
                           .height = 60, .pixels = true});
    Driver second;
    second.then([](QDialog* d) {
        EXPECT_EQ(d->height(), 700) << "a card too high for the part above the keyboard was cut";
        d->close();
    });
    gui::DialogOptions options;
    options.title = "KARTICA";
    options.geometry = Geometry{0, 0, 1366, 700};
    gui::DC_READGUI(card, options);
    EXPECT_TRUE(second.done());
}

} // namespace
