// Lists in the Qt backend as they are drawn: the chosen row and its current cell read
// on their colours.
#include <QHeaderView>
#include <QImage>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include <map>

#include "driver.h"
#include "platform/gui/backend.h"
#include "platform/gui/dialog.h"
#include "platform/gui_qt/qt_backend.h"
#include "platform/gui_qt/qt_look.h"

namespace {

using gui::Element;
using gui::GetList;

class ListLook : public ::testing::Test {
protected:
    void SetUp() override { gui_qt::install_qt_backend(); }
    void TearDown() override { gui::install_backend(nullptr); }
};

// The background of a rectangle of the picture (its most frequent colour) and its text
// (of the colours drawn on at least a few pixels, the one farthest from the background).
std::pair<QColor, QColor> back_and_text(const QImage& image, const QRect& r)
{
    std::map<QRgb, int> count;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            ++count[image.pixel(x, y)];
    QRgb back = 0;
    int most = -1;
    for (const auto& [rgb, n] : count)
        if (n > most) {
            back = rgb;
            most = n;
        }
    QColor text;
    for (const auto& [rgb, n] : count)
        if (n >= 8 && (!text.isValid() || gui_qt::contrast(QColor(rgb), QColor(back)) > gui_qt::contrast(text, QColor(back))))
            text = QColor(rgb);
    return {QColor(back), text};
}

TEST_F(ListLook, TheChosenRowAndItsCurrentCellRead)
{
    long pos = 2;
    GetList list;
    list.push_back(Element{.kind = gui::DCBROWSE, .row = 1, .col = 1, .width = 50, .height = 8, .colors = gui::ColorPair{gui::rgb(0, 0, 0), gui::rgb(255, 255, 255)}, .id = "oBrowse",
                           .rows = {[] { return 6L; }, [&] { return pos; }, [&](long n) { pos = n; }, {}}});
    for (const char* caption : {"ŠIFRA", "NAZIV", "JM"})
        list.push_back(Element{.kind = gui::DCBROWSECOL, .caption = caption, .width = 12, .parent = "oBrowse",
                               .link = {[] { return rt::Value{std::string("ŽICA 1234")}; }, {}}});
    Driver driver;
    driver.then([](QDialog* d) {
        auto* view = d->findChild<QTableView*>("oBrowse");
        ASSERT_TRUE(view);
        d->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(d));
        view->setFocus();
        view->setCurrentIndex(view->model()->index(1, 1));
        ASSERT_TRUE(view->hasFocus());
        const QImage image = view->viewport()->grab().toImage();
        // Every cell of the chosen row, the current one too, and a row not chosen.
        for (int row : {1, 3})
            for (int c = 0; c < 3; ++c) {
                const QRect cell = view->visualRect(view->model()->index(row, c));
                const auto [back, text] = back_and_text(image, cell);
                EXPECT_GE(gui_qt::contrast(back, text), gui_qt::kReadableContrast)
                    << "row " << row << " column " << c << ": " << text.name().toStdString() << " on "
                    << back.name().toStdString();
            }
        d->close();
    });
    gui::DC_READGUI(list, gui::DialogOptions{.title = "LISTA"});
    EXPECT_TRUE(driver.done());
}

} // namespace

namespace {

// A register's window: a heading, the framed list, a toolbar under it and a status line,
// laid out in text cells for the narrow window of a small screen.
struct ListWindow {
    long pos = 1;
    GetList list;

    explicit ListWindow(int columns)
    {
        list.push_back(Element{.kind = gui::DCSAYGET, .caption = "LISTA RADNIKA", .row = 0, .col = 2});
        list.push_back(Element{.kind = gui::DCSTATIC, .row = 1, .col = 2, .width = 85, .height = 15,
                               .id = "oBrowBox", .static_type = gui::StaticType::RecessedBox});
        list.push_back(Element{.kind = gui::DCBROWSE, .row = .1, .col = .5, .width = 84, .height = 14,
                               .parent = "oBrowBox", .id = "oBrowse",
                               .rows = {[] { return 40L; }, [this] { return pos; }, [this](long n) { pos = n; }, {}}});
        for (int c = 0; c < columns; ++c)
            list.push_back(Element{.kind = gui::DCBROWSECOL, .caption = "STUPAC " + std::to_string(c + 1),
                                   .width = 14, .parent = "oBrowse",
                                   .link = {[] { return rt::Value{std::string("1234567890")}; }, {}}});
        list.push_back(Element{.kind = gui::DCTOOLBAR, .row = 17, .col = 2, .width = 85, .height = 3, .id = "oBar"});
        for (const char* caption : {"DODAJ", "IZMENI", "EXIT"})
            list.push_back(Element{.kind = gui::DCADDBUTTONXP, .caption = caption, .width = 28, .height = 3,
                                   .parent = "oBar"});
        list.push_back(Element{.kind = gui::DCMESSAGEBOX, .row = 21, .col = 2, .width = 85, .height = 2,
                               .id = "oMsgBox"});
    }
};

} // namespace

// A list window grows on a screen with room: all its columns whole where they fit, as
// many rows as the height allows, and what was under the list stays under it, whole and
// inside the screen.
TEST_F(ListLook, AListWindowGrowsToShowItsColumnsAndRows)
{
    for (int columns : {6, 30}) {
        ListWindow w(columns);
        Driver driver;
        driver.then([columns](QDialog* d) {
            const QRect area = d->screen()->availableGeometry();
            EXPECT_TRUE(area.contains(d->frameGeometry())) << columns;
            auto* view = d->findChild<QTableView*>("oBrowse");
            ASSERT_TRUE(view);
            int all = 0;
            for (int c = 0; c < columns; ++c)
                all += view->columnWidth(c);
            if (columns == 6) {
                EXPECT_GE(view->viewport()->width(), all) << "every column whole";
                EXPECT_FALSE(view->horizontalScrollBar()->isVisible());
            } else {
                EXPECT_EQ(d->frameGeometry().width(), area.width()) << "as wide as the screen";
            }
            const int rows = view->viewport()->height() / view->rowHeight(0);
            EXPECT_GE(rows, 8) << columns;
            const QRect list(view->mapTo(d, QPoint(0, 0)), view->size());
            for (QWidget* below : {static_cast<QWidget*>(button(d, "EXIT")), d->findChild<QWidget*>("oMsgBox")}) {
                ASSERT_TRUE(below);
                const QRect r(below->mapTo(d, QPoint(0, 0)), below->size());
                EXPECT_GE(r.top(), list.bottom()) << "under the list";
                EXPECT_LE(r.bottom(), d->height()) << "inside the window";
            }
            EXPECT_GE(d->findChild<QWidget*>("oMsgBox")->width(), view->width() - 20) << "the status line as wide";
            d->close();
        });
        gui::DC_READGUI(w.list, gui::DialogOptions{.title = "LISTA", .grow_lists = true});
        EXPECT_TRUE(driver.done());
    }
}
