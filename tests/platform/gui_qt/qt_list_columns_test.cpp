// The widths of a list's columns in the Qt backend: a heading of several lines (";" of
// its caption) makes its column as wide as its widest line, not as the whole caption.
#include <QFontMetrics>
#include <QHeaderView>
#include <QTableView>

#include "driver.h"
#include "platform/gui/backend.h"
#include "platform/gui/dialog.h"
#include "platform/gui_qt/qt_backend.h"

namespace {

using gui::Element;
using gui::GetList;

class ListColumns : public ::testing::Test {
protected:
    void SetUp() override { gui_qt::install_qt_backend(); }
    void TearDown() override { gui::install_backend(nullptr); }
};

TEST_F(ListColumns, AHeadingOfSeveralLinesIsAsWideAsItsWidestLine)
{
    struct Case {
        const char* caption;
        const char* widest;
    };
    const Case cases[] = {
        {"Količina;Primljeno;Proizvedeno", "Proizvedeno"},
        {"NAZIV ARTIKLA SIROVINA ILI MATERIJALA;ILI OPIS ZASTOJA NA MAŠINI ILI;NAZIV ARTIKLA POLUPROIZVODA",
         "NAZIV ARTIKLA SIROVINA ILI MATERIJALA"},
        {"ŠIFRA", "ŠIFRA"},
    };
    long pos = 1;
    GetList list;
    list.push_back(Element{.kind = gui::DCBROWSE, .row = 1, .col = 1, .width = 80, .height = 8, .id = "oBrowse",
                           .rows = {[] { return 3L; }, [&] { return pos; }, [&](long n) { pos = n; }, {}}});
    for (const Case& c : cases)
        list.push_back(Element{.kind = gui::DCBROWSECOL, .caption = c.caption, .width = 1, .parent = "oBrowse",
                               .link = {[] { return rt::Value{std::string("1")}; }, {}}});
    Driver driver;
    driver.then([&cases](QDialog* d) {
        auto* view = d->findChild<QTableView*>("oBrowse");
        ASSERT_TRUE(view);
        const QFontMetrics fm = view->horizontalHeader()->fontMetrics();
        for (int c = 0; c < 3; ++c) {
            const int widest = fm.horizontalAdvance(QString::fromUtf8(cases[c].widest));
            EXPECT_GE(view->columnWidth(c), widest) << cases[c].caption;
            EXPECT_LE(view->columnWidth(c), widest + 24) << cases[c].caption;
        }
        d->close();
    });
    gui::DC_READGUI(list, gui::DialogOptions{.title = "LISTA"});
    EXPECT_TRUE(driver.done());
}

} // namespace
