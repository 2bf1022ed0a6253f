// Lists in the Qt backend as they are drawn: the chosen row and its current cell read
// on their colours.
#include <QHeaderView>
#include <QImage>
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
