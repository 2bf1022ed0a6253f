// The widths of a list's columns in the Qt backend: a heading of several lines (";" of
// its caption) makes its column as wide as its widest line, not as the whole caption;
// columns marked to stand in view stay whole in it as the list's width changes, each as
// wide as its heading and its widest text need, and the narrowing column shows no two
// different texts alike.
#include <QFontMetrics>
#include <QHeaderView>
#include <QTableView>

#include <set>

#include "driver.h"
#include "platform/gui/backend.h"
#include "platform/gui/dialog.h"
#include "platform/gui_qt/qt_backend.h"
#include "platform/gui_qt/qt_browse.h"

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
// width, and wider than its own only by what the columns after the marked ones, which
// keep their widths, leave: no column is cut at the view's edge.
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
            EXPECT_EQ(view->columnWidth(5), date);
            if (viewport - others > heading + 16) {
                EXPECT_LE(right, viewport - 1) << "the marked columns whole in " << viewport;
                // No column is cut at the view's edge: beyond its own width the name
                // takes only what the columns after the marked ones leave.
                const QRect after = view->visualRect(view->model()->index(0, 5));
                EXPECT_TRUE(after.left() >= viewport || after.right() <= viewport - 1)
                    << describe(after) << " in " << viewport;
                if (name > own) {   // it fills the view up to its edge (its grid line aside)
                    EXPECT_GE(std::max(after.left() < viewport ? after.right() : 0, right), viewport - 2)
                        << describe(after) << " in " << viewport;
                }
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

// The columns marked in view and those before them (but the narrowing one) are as wide
// as their heading and their widest text need, never wider than their own width; the
// narrowing column takes the rest. A text the narrowing column cannot hold shows its
// start and "…", unless another text would then look the same: then both show their
// start, "…" and as many of their last words as tell them apart.
TEST_F(ListColumns, ColumnsTakeWhatTheirTextsNeedAndNoTwoNamesLookTheSame)
{
    struct Case {
        const char* what;
        std::vector<std::string> names;
        std::vector<const char*> shown_ends;   // what each name's shown text ends with ("" whole or start)
    };
    const Case cases[] = {
        {"short names stand whole", {"ŽICA ČELIČNA 5,5 mm", "LUBRIKANT SAPUN"}, {"", ""}},
        {"long names with different starts end in …",
         {"repromaterijal prenet iz prethodne smene u istoj nedelji", "potrošni materijal primljen u ovu smenu iz magacina"},
         {"", ""}},
        {"names alike up to their last word",
         {"ŽICA ČELIČNA POCINKOVANA FI 2,5 MM KOTUR OD PEDESET KG", "ŽICA ČELIČNA POCINKOVANA FI 2,5 MM KOTUR OD STO KG"},
         {"PEDESET KG", "STO KG"}},
        {"names alike but in one letter of their last word",
         {"Zastoj zbog Kvara na delovima mašine i elektrici", "Zastoj zbog Kvara na delovima mašine i elektronici"},
         {"elektrici", "elektronici"}},
        {"three names alike, two ending alike",
         {"PROMENA MATRICE NA MAŠINI ZA VUČENJE ŽICE 2.5 mm", "PROMENA MATRICE NA MAŠINI ZA VUČENJE ŽICE 3.5 mm",
          "PROMENA MATRICE NA MAŠINI ZA VUČENJE ŽICE 12.5 mm"},
         {"ŽICE 2.5 mm", "3.5 mm", "12.5 mm"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        long pos = 1;
        const long rows = static_cast<long>(c.names.size());
        GetList list;
        list.push_back(Element{.kind = gui::DCBROWSE, .row = 1, .col = 1, .width = 100, .height = 8,
                               .font = gui::Font("Consolas", 30, false, 238), .id = "oBrowse",
                               .rows = {[rows] { return rows; }, [&] { return pos; }, [&](long n) { pos = n; }, {}}});
        const auto add = [&](const char* caption, double width, bool in_view, std::function<std::string()> get) {
            list.push_back(Element{.kind = gui::DCBROWSECOL, .caption = caption, .width = width, .parent = "oBrowse",
                                   .link = {[get] { return rt::Value{get()}; }, {}}, .in_view = in_view});
        };
        add("K U P O N I", 50, false, [&] { return c.names[static_cast<std::size_t>(pos - 1)]; });
        add("Šifra", 5, false, [&] { return std::string(pos == 1 ? "00001" : "2"); });
        add("Primljeno", 10, true, [&] { return std::string(pos == 1 ? "131.00" : "4.00"); });
        add("Neutrošeno", 10, true, [] { return std::string("0.00"); });
        add("Datum", 10, false, [] { return std::string("15.12.2026"); });
        Driver driver;
        driver.then([&c](QDialog* d) {
            auto* view = d->findChild<QTableView*>("oBrowse");
            ASSERT_TRUE(view);
            view->resize(1300, view->height());
            for (int turn = 0; turn < 3; ++turn)
                QCoreApplication::processEvents();
            const QAbstractItemModel* model = view->model();
            const QFontMetrics cells(view->font());
            const QFontMetrics heading(view->horizontalHeader()->fontMetrics());
            // A column fitted to its texts: as wide as its heading or its widest value.
            for (int col = 1; col <= 3; ++col) {
                int needed = heading.horizontalAdvance(model->headerData(col, Qt::Horizontal).toString());
                for (int r = 0; r < model->rowCount(); ++r)
                    needed = std::max(needed, cells.horizontalAdvance(model->index(r, col).data().toString()));
                EXPECT_GE(view->columnWidth(col), needed) << col;
                EXPECT_LE(view->columnWidth(col), needed + 20) << col;
            }
            EXPECT_EQ(view->columnWidth(4), static_cast<int>(10 * cells.averageCharWidth()) + 12);
            const int viewport = view->viewport()->width();
            EXPECT_LE(view->visualRect(model->index(0, 3)).right(), viewport - 1);
            std::set<QString> looks;
            for (int r = 0; r < model->rowCount(); ++r) {
                const QString name = QString::fromStdString(c.names[static_cast<std::size_t>(r)]);
                const QString shown = gui_qt::cell_shown(*view, model->index(r, 0));
                SCOPED_TRACE(shown.toStdString());
                looks.insert(shown);
                EXPECT_LE(cells.horizontalAdvance(shown), view->columnWidth(0) - 6);
                for (int col = 1; col <= 3; ++col)
                    EXPECT_EQ(gui_qt::cell_shown(*view, model->index(r, col)), model->index(r, col).data().toString());
                const QString end = QString::fromUtf8(c.shown_ends[static_cast<std::size_t>(r)]);
                if (cells.horizontalAdvance(name) + 8 <= view->columnWidth(0)) {
                    EXPECT_EQ(shown, name);
                } else if (end.isEmpty()) {
                    ASSERT_TRUE(shown.endsWith(QChar(0x2026)));
                    EXPECT_TRUE(name.startsWith(shown.chopped(1)));
                    EXPECT_GE(shown.size(), 25);
                } else {
                    EXPECT_TRUE(shown.endsWith(QChar(0x2026) + end) || shown.endsWith(QString(QChar(0x2026)) + " " + end));
                    const QString start = shown.left(shown.indexOf(QChar(0x2026)));
                    EXPECT_TRUE(name.startsWith(start));
                    EXPECT_GE(start.size(), 12);
                }
            }
            EXPECT_EQ(looks.size(), c.names.size()) << "no two names look the same";
            d->close();
        });
        gui::DC_READGUI(list, gui::DialogOptions{.title = "LISTA"});
        EXPECT_TRUE(driver.done());
    }
}

} // namespace
