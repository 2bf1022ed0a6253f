// The list of one ticket kind in real Qt widgets on the production computers' 1366 x 768
// screen: the window grows like the registers' lists, as wide as the screen, the mark and
// the whole name of every ticket stand in view, then the code, the unit and the three
// quantities (all in view when the names are short), and its toolbar and status line stay
// under the list, inside the screen; the window meets the panel's rules (targets, letters,
// contrast).
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QTest>
#include <QGuiApplication>
#include <QScreen>
#include <QTableView>

#include <iostream>

#include "platform/gui/backend.h"
#include "platform/gui_qt/driver.h"
#include "platform/gui_qt/panel.h"
#include "registers/machines/machines_table.h"
#include "support/qt_widgets.h"
#include "support/ticket_fixture.h"
#include "ticketcard/card_state.h"
#include "ticketlists/kind_list.h"

namespace {

const char* const kLongName = "ŽICA ČELIČNA POCINKOVANA FI 2,5 MM KOTUR 50 KG";

class KindListScreen : public app_test::InQtWidgets<ticket_test::TicketTest> {
protected:
    void prepare() override
    {
        ticketcard::proc() = {};
        app_test::make_table("MASHINE.DBF", registers::machines::MASHINE_STRUCTURE());
        ticket_test::append_rows("MASHINE.DBF", {{{"OZNAKA_", std::string("M1")}, {"REBROJ_", 2.0}}});
    }
};

TEST_F(KindListScreen, GrowsToTheScreensWidthAndTheToolbarStaysUnderTheList)
{
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1366, 768));
    struct Case {
        const char* what;
        const char* name;      // of the first ticket; the second is "ŽICA"
        int whole;             // the columns from the left standing whole in view
    };
    const Case cases[] = {
        {"a name of 17 letters: mark, name, code, unit and the three quantities", "SIROVINE: ŽICA 5,", 7},
        {"a name as long as the field holds: the mark and the whole name", kLongName, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rt::DBCLOSEALL();
        app_test::make_table("KUPON1.DBF", app::KUPON_STRUCTURE());
        ticket_test::append_rows(
            "KUPON1.DBF", {ticket_test::ticket("S", "U-S1", 1, {{"MAT_NAME_", std::string(c.name)}}),
                           ticket_test::ticket("S", "U-S2", 2, {{"MAT_NAME_", std::string("ŽICA")}})});
        Driver driver;
        driver.then([&c](QDialog* d) {
            EXPECT_TRUE(d->screen()->availableGeometry().contains(d->frameGeometry())) << describe(d->frameGeometry());
            auto* view = d->findChild<QTableView*>("oBrowse");
            ASSERT_TRUE(view);
            const QAbstractItemModel* model = view->model();
            ASSERT_EQ(model->rowCount(), 2);
            const int viewport = view->viewport()->width();
            EXPECT_EQ(d->frameGeometry().width(), d->screen()->availableGeometry().width());
            EXPECT_EQ(model->headerData(6, Qt::Horizontal).toString(), QString("Utrošeno"));
            for (int col = 0; col < c.whole; ++col) {
                const QRect cell = view->visualRect(model->index(0, col));
                const std::string heading = model->headerData(col, Qt::Horizontal).toString().toStdString();
                EXPECT_GE(cell.left(), -1) << heading;
                EXPECT_LE(cell.right(), viewport - 1) << heading << " " << describe(cell) << " in " << viewport;
            }
            // The name column holds the longest name whole.
            const QFontMetrics cells(view->font());
            EXPECT_GE(view->columnWidth(1), cells.horizontalAdvance(QString::fromUtf8(c.name)));
            panel::expect_panel("kind list", d);
            std::string edges;
            for (int col = 0; col < model->columnCount(); ++col)
                edges += " " + std::to_string(view->columnWidth(col)) + "/" +
                         std::to_string(view->visualRect(model->index(0, col)).right());
            std::cout << "COLUMNS kind list (width/right edge, viewport " << viewport << "):" << edges << std::endl;
            const QRect list(view->mapTo(d, QPoint(0, 0)), view->size());
            for (QWidget* below : {static_cast<QWidget*>(button(d, "EXIT")), d->findChild<QWidget*>("oStatus")}) {
                ASSERT_TRUE(below);
                const QRect r(below->mapTo(d, QPoint(0, 0)), below->size());
                EXPECT_GE(r.top(), list.bottom()) << describe(r) << " under the list " << describe(list);
                EXPECT_LE(r.bottom(), d->height()) << describe(r) << " inside the window";
            }
            button(d, "EXIT")->click();
        });
        driver.then([](QDialog* d) {   // the box that tells the list was written back
            ASSERT_TRUE(button(d, "OK"));
            button(d, "OK")->click();
        });
        EXPECT_TRUE(ticketlists::KUPON1("S"));
        EXPECT_TRUE(driver.done());
    }
}

// The list's heading and its current cell as drawn: the heading's height and letters,
// and whether the current cell is outlined (its left edge drawn in another colour than
// the edge of the cell beside it, which shows the row's own fill).
struct ListLook {
    int heading_height = 0;
    int heading_pixels = 0;
    bool outlined = false;
};

ListLook look_of(QDialog* d)
{
    auto* view = d->findChild<QTableView*>("oBrowse");
    d->activateWindow();   // as the window manager does when a box over it closes
    EXPECT_TRUE(QTest::qWaitForWindowActive(d));
    EXPECT_TRUE(view->hasFocus());
    const QModelIndex current = view->currentIndex();
    const QImage image = view->viewport()->grab().toImage();
    const auto left_edge = [&image](const QRect& cell) { return image.pixel(cell.left() + 1, cell.center().y()); };
    return {view->horizontalHeader()->height(), QFontInfo(view->horizontalHeader()->font()).pixelSize(),
            current.isValid() && left_edge(view->visualRect(current)) !=
                                     left_edge(view->visualRect(current.sibling(current.row(), 1)))};
}

// Adding, deleting or editing a ticket leaves the list's heading as high and its letters
// as large as they were, and its current cell outlined.
TEST_F(KindListScreen, TheHeadingAndTheOutlineStayAfterATicketIsAddedDeletedOrEdited)
{
    const char* const actions[] = {"DODAJ", "OBRIŠI", "IZMENI"};
    for (const char* action : actions) {
        SCOPED_TRACE(action);
        rt::DBCLOSEALL();
        app_test::make_table("KUPON1.DBF", app::KUPON_STRUCTURE());
        ticket_test::append_rows("KUPON1.DBF",
                                 {ticket_test::ticket("S", "U-S1", 1, {{"MAT_NAME_", std::string("ŽICA")}}),
                                  ticket_test::ticket("S", "U-S2", 2, {{"MAT_NAME_", std::string("ŽICA 2")}})});
        bool measured = false;
        bool running = false;
        int opened = 0;   // windows the action opened over the list
        Driver driver;
        driver.then([&](QDialog* d) {
            const ListLook before = look_of(d);
            EXPECT_GE(before.heading_pixels, panel::kText);
            EXPECT_TRUE(before.outlined);
            running = true;
            button(d, action)->click();   // returns when what it opened has closed
            running = false;
            const ListLook after = look_of(d);
            EXPECT_EQ(after.heading_height, before.heading_height);
            EXPECT_EQ(after.heading_pixels, before.heading_pixels);
            EXPECT_TRUE(after.outlined);
            measured = true;
            button(d, "EXIT")->click();
        });
        for (int n = 0; n < 4; ++n)   // the question (yes), the card (its exit), the closing notice
            driver.then([&](QDialog* d) {
                opened += running ? 1 : 0;
                for (const char* caption : {"DA", "EXIT", "OK"})
                    if (QAbstractButton* b = button(d, caption)) {
                        b->click();
                        return;
                    }
                d->reject();
            });
        ticketlists::KUPON1("S");
        EXPECT_TRUE(measured);
        EXPECT_GE(opened, 1);
    }
}

} // namespace
