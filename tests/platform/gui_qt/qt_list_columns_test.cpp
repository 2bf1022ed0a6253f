// The widths of a list's columns in the Qt backend: a heading of several lines (";" of
// its caption) makes its column as wide as its widest line, not as the whole caption;
// columns marked to stand in view stay whole in it as the list's width changes.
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

// A list whose last columns are marked in view: the widest column before them narrows
// so they stand whole in the view, at any width of the window, down to its heading's
// width and never wider than its own; the columns after the marked ones keep theirs.
TEST_F(ListColumns, TheColumnsMarkedInViewStayWholeAsTheListsWidthChanges)
{
    long pos = 1;
    GetList list;
    list.push_back(Element{.kind = gui::DCBROWSE, .row = 1, .col = 1, .width = 80, .height = 8, .id = "oBrowse",
                           .rows = {[] { return 3L; }, [&] { return pos; }, [&](long n) { pos = n; }, {}}});
    struct Column {
        const char* caption;
        double width;
        bool in_view;
    };
    const Column columns[] = {{"*", 1, false}, {"NAZIV", 60, false}, {"ŠIFRA", 5, false},
                              {"KOLIČINA", 10, true}, {"UTROŠENO", 10, true}, {"DATUM", 10, false}};
    for (const Column& c : columns)
        list.push_back(Element{.kind = gui::DCBROWSECOL, .caption = c.caption, .width = c.width, .parent = "oBrowse",
                               .link = {[] { return rt::Value{std::string("ŽICA ČELIČNA POCINKOVANA")}; }, {}},
                               .in_view = c.in_view});
    Driver driver;
    driver.then([](QDialog* d) {
        auto* view = d->findChild<QTableView*>("oBrowse");
        ASSERT_TRUE(view);
        const QFontMetrics cells(view->font());
        const int own = static_cast<int>(60 * cells.averageCharWidth()) + 12;
        const int heading = view->horizontalHeader()->fontMetrics().horizontalAdvance("NAZIV");
        const int others = view->columnWidth(0) + view->columnWidth(2) + view->columnWidth(3) + view->columnWidth(4);
        const int date = view->columnWidth(5);
        for (int width : {300, 500, 600, 800, 1366}) {
            SCOPED_TRACE(width);
            view->resize(width, view->height());
            // The view lays out its scroll bars on its next turn of the event loop.
            for (int turn = 0; turn < 3; ++turn)
                QCoreApplication::processEvents();
            const int viewport = view->viewport()->width();
            const int name = view->columnWidth(1);
            const int right = view->visualRect(view->model()->index(0, 4)).right();
            EXPECT_GE(name, heading);   // its heading stays whole
            EXPECT_LE(name, own);
            EXPECT_EQ(view->columnWidth(5), date);
            if (viewport - others > heading + 16) {
                EXPECT_LE(right, viewport - 1) << "the marked columns whole in " << viewport;
            }
            if (name < own && viewport - others > heading + 16) {
                EXPECT_GE(right, viewport - 2) << "the name takes all the room left in " << viewport;
            }
        }
        d->close();
    });
    gui::DC_READGUI(list, gui::DialogOptions{.title = "LISTA"});
    EXPECT_TRUE(driver.done());
}

} // namespace
