// The list of one ticket kind in real Qt widgets on the production computers' 1366 x 768
// screen: the window grows like the registers' lists, as wide as the screen, the mark,
// the name, the code, the unit and the three quantities stand in view whatever the names
// (a name too long for the room left is cut short), and its toolbar and status line stay
// under the list, inside the screen, the toolbar as wide as the list with its five buttons
// filling it; the window meets the panel's rules (targets, letters, contrast).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QScreen>
#include <QTableView>
#include <QTest>

#include <cstdlib>
#include <iostream>
#include <set>

#include "platform/gui/backend.h"
#include "platform/gui_qt/driver.h"
#include "platform/gui_qt/panel.h"
#include "platform/gui_qt/qt_browse.h"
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

// Where a picture for looking at by eye goes: a file in the folder KUPON_PICTURES names;
// empty when it names none.
QString picture_file(const std::string& name)
{
    const char* folder = std::getenv("KUPON_PICTURES");
    if (!folder || !*folder)
        return QString();
    QDir().mkpath(QString::fromUtf8(folder));
    return QString::fromUtf8(folder) + "/" + QString::fromStdString(name) + ".png";
}

// A picture of a window as the test left it, drawn by its widgets.
void save_picture(QWidget* window, const std::string& name)
{
    const QString file = picture_file(name);
    if (!file.isEmpty())
        window->grab().save(file);
}

// The window grows as wide as the screen; the mark, the code, the unit and the three
// quantities stand whole in view whatever the names in the rows: the name column shows
// a name whole as far as the room they leave allows, a longer one is cut short. The
// toolbar and the status line stay under the list.
TEST_F(KindListScreen, GrowsToTheScreensWidthKeepsTheQuantitiesInViewAndTheToolbarUnderTheList)
{
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1366, 768));
    struct Case {
        const char* what;
        const char* kind;
        const char* name;      // of the first ticket; the second is "ŽICA"
        bool deleted;          // the first ticket is marked deleted
        bool whole;            // its name stands whole in view
    };
    const Case cases[] = {
        {"a name of 17 letters", "S", "SIROVINE: ŽICA 5,", false, true},
        {"a name as long as the field holds", "S", kLongName, false, false},
        {"a deleted ticket", "S", "*** OBRISANO 15.12.2026  06:00:09", true, true},
        {"the heading ticket of the products", "G", "PROIZVODI - PROIZVEDENI U OVOJ SMENI", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rt::DBCLOSEALL();
        app_test::make_table("KUPON1.DBF", app::KUPON_STRUCTURE());
        ticket_test::append_rows(
            "KUPON1.DBF",
            {ticket_test::ticket(c.kind, "U-1", 1, {{"MAT_NAME_", std::string(c.name)}, {"FLAG_", c.deleted}}),
             ticket_test::ticket(c.kind, "U-2", 2, {{"MAT_NAME_", std::string("ŽICA")}})});
        Driver driver;
        driver.then([&c](QDialog* d) {
            EXPECT_TRUE(d->screen()->availableGeometry().contains(d->frameGeometry())) << describe(d->frameGeometry());
            auto* view = d->findChild<QTableView*>("oBrowse");
            ASSERT_TRUE(view);
            const QAbstractItemModel* model = view->model();
            ASSERT_EQ(model->rowCount(), 2);
            const int viewport = view->viewport()->width();
            EXPECT_EQ(d->frameGeometry().width(), d->screen()->availableGeometry().width());
            EXPECT_EQ(model->headerData(4, Qt::Horizontal).toString(), QString("Primljeno"));
            EXPECT_EQ(model->headerData(5, Qt::Horizontal).toString(), QString("Neutrošeno"));
            EXPECT_EQ(model->headerData(6, Qt::Horizontal).toString(), QString("Utrošeno"));
            std::string edges;
            for (int col = 0; col < model->columnCount(); ++col)
                edges += " " + std::to_string(view->columnWidth(col)) + "/" +
                         std::to_string(view->visualRect(model->index(0, col)).right());
            std::cout << "COLUMNS kind list, " << c.what << " (width/right edge, viewport " << viewport
                      << "):" << edges << std::endl;
            for (int col = 0; col <= 6; ++col) {
                const QRect cell = view->visualRect(model->index(0, col));
                const std::string heading = model->headerData(col, Qt::Horizontal).toString().toStdString();
                EXPECT_GE(cell.left(), 0) << heading;
                EXPECT_LE(cell.right(), viewport - 1) << heading << " " << describe(cell) << " in " << viewport;
            }
            // A short name shows without the field's trailing blanks, which would end it in "…".
            EXPECT_EQ(model->data(model->index(1, 1), Qt::DisplayRole).toString(), QString::fromUtf8("ŽICA"));
            const QFontMetrics cells(view->font());
            const int name = cells.horizontalAdvance(QString::fromUtf8(c.name));
            if (c.whole) {
                EXPECT_GE(view->columnWidth(1), name);
            } else {
                // Cut short: the name column takes all the room the others leave, and
                // its heading stays whole.
                EXPECT_LT(view->columnWidth(1), name);
                EXPECT_GE(view->visualRect(model->index(0, 6)).right(), viewport - 2);
                EXPECT_GE(view->columnWidth(1),
                          view->horizontalHeader()->fontMetrics().horizontalAdvance(
                              model->headerData(1, Qt::Horizontal).toString()));
            }
            panel::expect_panel("kind list", d);
            // The toolbar grows with the list, and its five buttons fill it, a fifth each.
            const QWidget* bar = d->findChild<QWidget*>("oToolBar");
            ASSERT_TRUE(bar);
            EXPECT_GE(bar->width(), view->width()) << "the toolbar is as wide as the list";
            int fifth = 0;
            for (const char* caption : {"DODAJ", "IZMENI", "OBRIŠI", "VIDI", "EXIT"}) {
                const QAbstractButton* b = button(d, QString::fromUtf8(caption));
                ASSERT_TRUE(b) << caption;
                ASSERT_EQ(b->parentWidget(), bar) << caption;
                const QRect should(bar->width() * fifth / 5, 0, bar->width() * (fifth + 1) / 5 - bar->width() * fifth / 5,
                                   b->height());
                EXPECT_LE(std::abs(b->x() - should.x()), 1) << caption << " " << describe(b->geometry()) << " in "
                                                             << bar->width();
                EXPECT_LE(std::abs(b->width() - should.width()), 1) << caption << " " << describe(b->geometry());
                ++fifth;
            }
            const QRect list(view->mapTo(d, QPoint(0, 0)), view->size());
            for (QWidget* below : {static_cast<QWidget*>(button(d, "EXIT")), d->findChild<QWidget*>("oStatus")}) {
                ASSERT_TRUE(below);
                const QRect r(below->mapTo(d, QPoint(0, 0)), below->size());
                EXPECT_GE(r.top(), list.bottom()) << describe(r) << " under the list " << describe(list);
                EXPECT_LE(r.bottom(), d->height()) << describe(r) << " inside the window";
            }
            if (c.deleted || std::string(c.kind) == "G")
                save_picture(d, std::string("kind-list-") + c.kind + "-with-a-deleted-or-long-name");
            button(d, "EXIT")->click();
        });
        driver.then([](QDialog* d) {   // the box that tells the list was written back
            ASSERT_TRUE(button(d, "OK"));
            button(d, "OK")->click();
        });
        EXPECT_TRUE(ticketlists::KUPON1(c.kind));
        EXPECT_TRUE(driver.done());
    }
}

// The demo's lists on the 1366-px screen: the code, the unit and the three quantities
// are as wide as their heading and their widest value need, and the name takes the
// rest: every name shows whole or at least its first 25 letters, and no two different
// names look the same (names alike up to where they are cut are cut in the middle).
TEST_F(KindListScreen, EveryNameShowsItsFirst25LettersAndNoTwoLookTheSame)
{
    struct Row {
        const char* name;
        double received, left;
        const char* unit;
    };
    struct Case {
        const char* kind;
        std::vector<Row> rows;
    };
    const Case cases[] = {
        {"S",
         {{"repromaterijal prenet iz prethodne smene", 0, 0, ""},
          {"ŽICA ČELIČNA 5,5 mm", 131, 0.2, "TNE"},
          {"ŽICA ČELIČNA 2.5 mm", 3.95, 0.05, "TNE"},
          {"LUBRIKANT SAPUN", 12, 2, "KGR"},
          {"potrošni materijal primljen u ovu smenu", 0, 0, ""}}},
        {"Z",
         {{"zastoj-kvar-opravka-zamenadelova-podešavanje", 0, 0, "MIN"},
          {"Zastoj zbog Kvara na mehanici", 0, 0, "MIN"},
          {"Zastoj zbog Kvara na elektrici", 0, 0, "MIN"},
          {"Zastoj zbog Kvara na elektronici", 0, 0, "MIN"},
          {"Zastoj zbog Nestanka struje", 0, 0, "MIN"},
          {"Zastoj zbog Nestanka vode za hlađenje", 0, 0, "MIN"},
          {"Zastoj zbog Nestanka vazduha za pneumatiku", 0, 0, "MIN"},
          {"Zastoj zbog kvara,loma,istrošenosti, delova mašine", 0, 0, "MIN"},
          {"Neopravdan-nedozvoljen zastoj od strane radnika", 0, 0, "MIN"},
          {"Zastoj po nalogu ovlašćenog-odgovornog lica", 0, 0, "MIN"},
          {"Zamena delova na mašini radi otklanjanja zastoja", 0, 0, "MIN"},
          {"Popravka mašine radi otklanjanja zastoja", 0, 0, "MIN"},
          {"Servisiranje mašine radi otklanjanja zastoja", 0, 0, "MIN"},
          {"Druge intervencije na mašini za uklanjanje zastoja", 0, 0, "MIN"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        rt::DBCLOSEALL();
        app_test::make_table("KUPON1.DBF", app::KUPON_STRUCTURE());
        std::vector<ticket_test::Fields> tickets;
        for (const Row& r : c.rows)
            tickets.push_back(ticket_test::ticket(c.kind, "U-" + std::to_string(tickets.size() + 1),
                                                  static_cast<double>(tickets.size() + 1),
                                                  {{"MAT_NAME_", std::string(r.name)},
                                                   {"MAT_ID_", std::string("0000") + std::to_string(tickets.size() % 10)},
                                                   {"MAT_MER_", std::string(r.unit)},
                                                   {"MAT_QTU_", r.received},
                                                   {"MAT_QTO_", r.left},
                                                   {"MAT_QTI_", r.received - r.left}}));
        ticket_test::append_rows("KUPON1.DBF", tickets);
        Driver driver;
        driver.then([&c](QDialog* d) {
            auto* view = d->findChild<QTableView*>("oBrowse");
            ASSERT_TRUE(view);
            const QAbstractItemModel* model = view->model();
            ASSERT_EQ(model->rowCount(), static_cast<int>(c.rows.size()));
            const int viewport = view->viewport()->width();
            const QFontMetrics cells(view->font());
            const QFontMetrics heading(view->horizontalHeader()->fontMetrics());
            std::string widths;
            for (int col = 0; col <= 6; ++col)
                widths += " " + std::to_string(view->columnWidth(col));
            std::cout << "COLUMNS kind list " << c.kind << " (widths of the mark, name, code, unit, quantities; "
                      << "viewport " << viewport << "):" << widths << std::endl;
            // The code, the unit and the quantities: whole, as wide as their heading or widest value.
            for (int col = 2; col <= 6; ++col) {
                const std::string title = model->headerData(col, Qt::Horizontal).toString().toStdString();
                int needed = heading.horizontalAdvance(model->headerData(col, Qt::Horizontal).toString());
                for (int r = 0; r < model->rowCount(); ++r) {
                    const QModelIndex cell = model->index(r, col);
                    needed = std::max(needed, cells.horizontalAdvance(cell.data().toString()));
                    EXPECT_EQ(gui_qt::cell_shown(*view, cell), cell.data().toString()) << title;
                }
                EXPECT_LE(view->columnWidth(col), needed + 20) << title;
                EXPECT_LE(view->visualRect(model->index(0, col)).right(), viewport - 1) << title;
            }
            std::set<QString> looks;
            for (int r = 0; r < model->rowCount(); ++r) {
                const QString name = QString::fromUtf8(c.rows[static_cast<std::size_t>(r)].name);
                const QString shown = gui_qt::cell_shown(*view, model->index(r, 1));
                std::cout << "NAME " << c.kind << " '" << shown.toStdString() << "'" << std::endl;
                looks.insert(shown);
                // Whole, or its first 25 letters and more, or (where that would look like
                // another) its start and its end.
                const qsizetype cut = shown.indexOf(QChar(0x2026));
                const QString start = shown.left(cut);
                const QString end = cut < 0 ? QString() : shown.mid(cut + 1);
                EXPECT_TRUE(shown == name || (name.startsWith(start) && start.size() >= 25) ||
                            (name.startsWith(start) && !end.isEmpty() && name.endsWith(end)))
                    << shown.toStdString() << " of " << name.toStdString();
            }
            EXPECT_EQ(looks.size(), c.rows.size()) << "no two names look the same";
            button(d, "EXIT")->click();
        });
        driver.then([](QDialog* d) {   // the box that tells the list was written back
            ASSERT_TRUE(button(d, "OK"));
            button(d, "OK")->click();
        });
        EXPECT_TRUE(ticketlists::KUPON1(c.kind));
        EXPECT_TRUE(driver.done());
    }
}

// The list's heading and its current cell as drawn: the heading's height and letters,
// which row is current, whether the list's window is the active one with the focus in
// the list, and whether the current cell is outlined (its left edge drawn in another
// colour than the edge of the cell beside it, which shows the row's own fill).
struct ListLook {
    int heading_height = 0;
    int heading_pixels = 0;
    int row = -1;
    bool active = false;
    bool focused = false;
    bool outlined = false;
};

// The list as it stands once the windows opened over it have closed. Nothing here
// activates it: no window manager gives it back the keyboard on a bare X server, so
// what the list does itself after its operation is all it gets.
ListLook look_of(QDialog* d)
{
    auto* view = d->findChild<QTableView*>("oBrowse");
    // What the list asked for reaches it through the event loop.
    const bool active = QTest::qWaitForWindowActive(d) && QApplication::activeWindow() == d;
    const QModelIndex current = view->currentIndex();
    const QImage image = view->viewport()->grab().toImage();
    const auto left_edge = [&image](const QRect& cell) { return image.pixel(cell.left() + 1, cell.center().y()); };
    return {view->horizontalHeader()->height(),
            QFontInfo(view->horizontalHeader()->font()).pixelSize(),
            current.isValid() ? current.row() : -1,
            active,
            view->hasFocus(),
            current.isValid() && left_edge(view->visualRect(current)) !=
                                     left_edge(view->visualRect(current.sibling(current.row(), 1)))};
}

// A picture of the whole screen as the platform shows it: on a real X server what the
// server shows.
void save_screen(QWidget* window, const std::string& name)
{
    const QString file = picture_file(name);
    if (file.isEmpty())
        return;
    window->repaint();
    QTest::qWait(500);   // the server shows what was drawn
    window->screen()->grabWindow(0).save(file);
}

// Adding, deleting or editing a ticket leaves the list's heading as high and its letters
// as large as they were, its window active with the focus in the list, and its current
// cell outlined on the ticket worked on (the new one after DODAJ), without a tap.
TEST_F(KindListScreen, TheHeadingAndTheCurrentCellStayAfterATicketIsAddedDeletedOrEdited)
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
            EXPECT_TRUE(before.active);
            EXPECT_TRUE(before.focused);
            EXPECT_TRUE(before.outlined);
            ASSERT_GE(before.row, 0);
            running = true;
            button(d, action)->click();   // returns when what it opened has closed
            running = false;
            const ListLook after = look_of(d);
            save_screen(d, std::string("kind-list-after-") + (std::string(action) == "OBRIŠI" ? "OBRISI" : action));
            EXPECT_EQ(after.heading_height, before.heading_height);
            EXPECT_EQ(after.heading_pixels, before.heading_pixels);
            const auto* view = d->findChild<QTableView*>("oBrowse");
            const int rows = view->model()->rowCount();
            EXPECT_EQ(after.row, std::string(action) == "DODAJ" ? rows - 1 : before.row) << rows << " rows";
            EXPECT_EQ(view->currentIndex().column(), 0);
            EXPECT_TRUE(after.active);
            EXPECT_TRUE(after.focused);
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
