// Boxes in the Qt backend on the 1366 x 768 touch screen: a box is as large as its whole
// text where the screen has room, shows no scroll bar then, and never has text under
// its buttons.
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include "driver.h"
#include "platform/gui/backend.h"
#include "platform/gui/boxes.h"
#include "platform/gui_qt/qt_backend.h"

namespace {

// Each test runs with the Qt backend installed and ends by installing nullptr in its place, so the
// next test starts from its own SetUp.
class BoxSize : public ::testing::Test {
protected:
    void SetUp() override { gui_qt::install_qt_backend(); }
    void TearDown() override { gui::install_backend(nullptr); }
};

// The text's lowest pixel on the screen, and the highest button's top.
int text_bottom(QDialog* d)
{
    // Clips the label's global bottom edge to the scroll area's viewport. QRect::bottom() is top +
    // height - 1, hence the + 1. A viewport at y 100 that is 200 high ends at 300, so a 500-high
    // label starting at y 100 counts as ending at 300, the part a user can see.
    auto* scroll = d->findChild<QScrollArea*>("kupon-box-scroll");
    const QRect view(scroll->viewport()->mapToGlobal(QPoint(0, 0)), scroll->viewport()->size());
    auto* text = d->findChild<QLabel*>("kupon-box-text");
    const int bottom = text->mapToGlobal(QPoint(0, text->height())).y();
    return std::min(bottom, view.bottom() + 1);
}

int buttons_top(QDialog* d)
{
    // Starts at INT_MAX, so a dialog with no push buttons yields INT_MAX and any text bottom then
    // passes the comparison.
    int top = INT_MAX;
    for (QPushButton* b : d->findChildren<QPushButton*>())
        top = std::min(top, b->mapToGlobal(QPoint(0, 0)).y());
    return top;
}

TEST_F(BoxSize, ABoxOfAFewLinesShowsThemAllWithoutABar)
{
    // Six short lines, ten lines, and one line long enough that the label must wrap it.
    const struct {
        const char* what;
        gui::BoxKind kind;
        std::vector<std::string> lines;
    } cases[] = {
        {"the work order of a machine", gui::BoxKind::Info,
         {"MAŠINA BROJ 2", "M1/ZSW", "Mašina Wire Drawing Calibrator Spooler", "Radi sa nalogom:",
          "Čelik Promet d.o.o. Beograd", "000000000123"}},
        {"a question of ten lines", gui::BoxKind::Question,
         {"Prvi red pitanja", "Drugi red", "Treći red", "Četvrti red", "Peti red", "Šesti red", "Sedmi red",
          "Osmi red", "Deveti red", "Da li nastavljate?"}},
        {"one long line", gui::BoxKind::Stop,
         {"Tabela RADNICI.DBF je otvorena u drugom programu na drugom računaru; sačekajte da je taj program "
          "zatvori pa pokušajte ponovo, ili zatvorite taj program sami."}},
    };
    for (const auto& c : cases) {
        gui::Box box;
        box.kind = c.kind;
        box.title = "OK";
        box.lines = c.lines;
        Driver driver;
        driver.then([&c](QDialog* d) {
            EXPECT_TRUE(d->screen()->availableGeometry().contains(d->frameGeometry())) << c.what;
            auto* scroll = d->findChild<QScrollArea*>("kupon-box-scroll");
            ASSERT_TRUE(scroll);
            EXPECT_FALSE(scroll->verticalScrollBar()->isVisible()) << c.what;
            auto* text = d->findChild<QLabel*>("kupon-box-text");
            // heightForWidth gives the height the label needs at the viewport's width, wrapped
            // lines included; a viewport at least that high holds the whole text.
            EXPECT_GE(scroll->viewport()->height(), text->heightForWidth(scroll->viewport()->width())) << c.what;
            EXPECT_LE(text_bottom(d), buttons_top(d)) << c.what;
            // Clicking the last push button found closes the box, so show_box below can return.
            d->findChildren<QPushButton*>().back()->click();
        });
        gui::show_box(box);
        EXPECT_TRUE(driver.done()) << c.what;
    }
}

} // namespace
