// The list of one ticket kind in real Qt widgets on the production computers' 1366 x 768
// screen: the window grows like the registers' lists, as wide as the screen, the columns
// a ticket is chosen by (the kind mark, the name, the code, the unit and the three
// quantities) stand whole in view, and its toolbar and status line stay under the list,
// inside the screen; the window meets the panel's rules (targets, letters, contrast).
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QTableView>

#include <iostream>

#include "platform/gui/backend.h"
#include "platform/gui_qt/driver.h"
#include "platform/gui_qt/panel.h"
#include "platform/gui_qt/qt_backend.h"
#include "registers/machines/machines_table.h"
#include "support/ticket_fixture.h"
#include "ticketcard/card_state.h"
#include "ticketlists/kind_list.h"

namespace {

const char* const kLongName = "ŽICA ČELIČNA POCINKOVANA FI 2,5 MM KOTUR 50 KG";

class KindListScreen : public ticket_test::TicketTest {
protected:
    void SetUp() override
    {
        TicketTest::SetUp();
        ticketcard::proc() = {};
        app_test::make_table("MASHINE.DBF", registers::machines::MASHINE_STRUCTURE());
        ticket_test::append_rows("MASHINE.DBF", {{{"OZNAKA_", std::string("M1")}, {"REBROJ_", 2.0}}});
        // A name as long as the field holds, and a short one.
        ticket_test::append_rows(
            "KUPON1.DBF", {ticket_test::ticket("S", "U-S1", 1, {{"MAT_NAME_", std::string(kLongName)}}),
                           ticket_test::ticket("S", "U-S2", 2, {{"MAT_NAME_", std::string("ŽICA")}})});
        script_.reset();   // the list runs in real Qt widgets
        gui_qt::install_qt_backend();
    }
    void TearDown() override
    {
        gui::install_backend(nullptr);
        TicketTest::TearDown();
    }
};

TEST_F(KindListScreen, GrowsToTheScreensWidthAndTheToolbarStaysUnderTheList)
{
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1366, 768));
    Driver driver;
    driver.then([](QDialog* d) {
        EXPECT_TRUE(d->screen()->availableGeometry().contains(d->frameGeometry())) << describe(d->frameGeometry());
        auto* view = d->findChild<QTableView*>("oBrowse");
        ASSERT_TRUE(view);
        const QAbstractItemModel* model = view->model();
        ASSERT_EQ(model->rowCount(), 2);
        const int viewport = view->viewport()->width();
        // The list as wide as the screen; the columns an operator chooses a ticket by
        // ("*", the name, "Šifra", "Jmr" and the three quantities) whole in view, the
        // name column as wide as the list leaves it (17 letters of the cell face), the
        // columns after them reached by scrolling sideways.
        EXPECT_EQ(d->frameGeometry().width(), d->screen()->availableGeometry().width());
        for (int c = 0; c < 7; ++c) {
            const QRect cell = view->visualRect(model->index(0, c));
            const std::string heading = model->headerData(c, Qt::Horizontal).toString().toStdString();
            EXPECT_GE(cell.left(), -1) << heading;
            EXPECT_LE(cell.right(), viewport - 1) << heading << " " << describe(cell) << " in " << viewport;
        }
        EXPECT_EQ(model->headerData(6, Qt::Horizontal).toString(), QString("Utrošeno"));
        const QFontMetrics cells(view->font());
        EXPECT_GE(view->columnWidth(1), cells.horizontalAdvance(QString(17, 'M')));
        EXPECT_LT(view->columnWidth(1), cells.horizontalAdvance(QString::fromUtf8(kLongName))) << "cut at the edge";
        panel::expect_panel("kind list", d);
        std::string edges;
        for (int c = 0; c < model->columnCount(); ++c)
            edges += " " + std::to_string(view->columnWidth(c)) + "/" +
                     std::to_string(view->visualRect(model->index(0, c)).right());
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

} // namespace
