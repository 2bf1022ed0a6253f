// The shift-machine browser in real Qt widgets on the production computers' 1366 x 768
// screen: the columns an operator chooses a ticket by (its kind, the article's name and
// the three quantities) are in view without scrolling sideways, and every other column is
// still reached by the scroll bar.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>

#include <iostream>

#include "browsers/archive_browser.h"
#include "browsers/shift_browser.h"
#include "platform/gui/backend.h"
#include "platform/gui_qt/driver.h"
#include "platform/gui_qt/panel.h"
#include "platform/gui_qt/qt_browse.h"
#include "registers/machines/machines_table.h"
#include "shifts/list_open.h"
#include "shifts/shifts_fixture.h"
#include "support/qt_widgets.h"

namespace {

class ShiftBrowserScreen : public app_test::InQtWidgets<shifts_test::ShiftsTest> {
protected:
    void prepare() override
    {
        ASSERT_TRUE(open_new_list());
        ASSERT_TRUE(registers::machines::MASHINE_DBF());
        app_test::make_table("MASHINE.DBF", registers::machines::MASHINE_STRUCTURE());
    }
};

TEST_F(ShiftBrowserScreen, KindNameAndQuantitiesAreInViewAndTheRestIsReachable)
{
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1366, 768));
    Driver driver;
    driver.then([](QDialog* d) {
        EXPECT_TRUE(d->screen()->availableGeometry().contains(d->frameGeometry())) << describe(d->frameGeometry());
        auto* view = d->findChild<QTableView*>("oBrowse");
        ASSERT_TRUE(view);
        const QAbstractItemModel* model = view->model();
        ASSERT_GE(model->rowCount(), 1);
        panel::expect_panel("shift browser", d);
        const auto heading = [model](int c) { return model->headerData(c, Qt::Horizontal).toString().toStdString(); };
        const int viewport = view->viewport()->width();
        // The kind, the name, "Šifra", "Jmr" and the three quantities, in their order.
        for (int c = 0; c < 7; ++c) {
            const QRect cell = view->visualRect(model->index(0, c));
            EXPECT_GE(cell.left(), 0) << heading(c);
            EXPECT_LE(cell.right(), viewport - 1) << heading(c) << " " << describe(cell) << " in " << viewport;
        }
        EXPECT_EQ(heading(6).rfind("Količina\nUtrošeno", 0), 0U) << heading(6);
        // The columns past them are reached by scrolling sideways.
        QScrollBar* across = view->horizontalScrollBar();
        across->setValue(across->maximum());
        const int last = model->columnCount() - 1;
        const QRect end = view->visualRect(model->index(0, last));
        EXPECT_GE(end.left(), 0) << heading(last);
        EXPECT_LE(end.right(), viewport - 1) << heading(last) << " " << describe(end);
        // The name column is as wide as it shows most names; dragging its edge widens it.
        EXPECT_EQ(view->horizontalHeader()->sectionResizeMode(1), QHeaderView::Interactive);
        button(d, "EXIT")->click();
    });
    driver.then([](QDialog* d) {   // the list goes back into the archive as the browser closes
        ASSERT_TRUE(button(d, "OK"));
        button(d, "OK")->click();
    });
    EXPECT_TRUE(browsers::smena::BROWSER_KUPONA_SMENA_MASINA(0));
    EXPECT_TRUE(driver.done());
}

// On the 1366-px screen the columns up to the time of receipt stand whole in view, each
// cell's text whole, as wide as their heading and widest value need; the name takes the
// rest and shows its first 25 letters (a shorter name whole).
TEST_F(ShiftBrowserScreen, TheColumnsUpToTheTimeAreWholeWithTheirTexts)
{
    Driver driver;
    driver.then([](QDialog* d) {
        auto* view = d->findChild<QTableView*>("oBrowse");
        ASSERT_TRUE(view);
        const QAbstractItemModel* model = view->model();
        ASSERT_GE(model->rowCount(), 3);
        const auto heading = [model](int c) { return model->headerData(c, Qt::Horizontal).toString().toStdString(); };
        ASSERT_EQ(heading(8).rfind("Vreme", 0), 0U) << heading(8);
        const int viewport = view->viewport()->width();
        std::string edges;
        for (int c = 0; c <= 9; ++c)
            edges += " " + std::to_string(view->columnWidth(c)) + "/" +
                     std::to_string(view->visualRect(model->index(0, c)).right());
        std::cout << "COLUMNS shift browser (width/right edge, viewport " << viewport << "):" << edges << std::endl;
        for (int c = 0; c <= 8; ++c) {
            const QRect cell = view->visualRect(model->index(0, c));
            EXPECT_GE(cell.left(), 0) << heading(c);
            EXPECT_LE(cell.right(), viewport - 1) << heading(c) << " " << describe(cell) << " in " << viewport;
            for (int r = 0; r < model->rowCount(); ++r) {
                const QModelIndex index = model->index(r, c);
                const QString text = index.data().toString();
                const QString shown = gui_qt::cell_shown(*view, index);
                if (c == 1)
                    EXPECT_TRUE(shown == text || (shown.size() >= 26 && text.startsWith(shown.chopped(1))))
                        << shown.toStdString() << " of " << text.toStdString();
                else
                    EXPECT_EQ(shown, text) << heading(c) << " row " << r;
            }
        }
        // The columns after the time are out of view, none of them cut at its edge.
        for (int c = 9; c < model->columnCount(); ++c) {
            const QRect cell = view->visualRect(model->index(0, c));
            EXPECT_TRUE(cell.left() >= viewport || cell.right() <= viewport - 1)
                << heading(c) << " " << describe(cell) << " in " << viewport;
        }
        button(d, "EXIT")->click();
    });
    driver.then([](QDialog* d) { button(d, "OK")->click(); });
    EXPECT_TRUE(browsers::smena::BROWSER_KUPONA_SMENA_MASINA(0));
    EXPECT_TRUE(driver.done());
}

// The administrator's card on a material ticket of the list, opened from the browser
// (VIDI), measured while it is open.
TEST_F(ShiftBrowserScreen, TheAdministratorsCardMeetsThePanelsRules)
{
    Driver driver;
    driver.then([](QDialog* d) {
        auto* view = d->findChild<QTableView*>("oBrowse");
        ASSERT_TRUE(view);
        const QAbstractItemModel* model = view->model();
        int material = -1;
        for (int r = 0; r < model->rowCount() && material < 0; ++r)
            if (model->index(r, 0).data().toString().trimmed() == "S")
                material = r;
        ASSERT_GE(material, 0) << "the list has a material ticket";
        view->setCurrentIndex(model->index(material, 0));
        button(d, "VIDI")->click();
        button(d, "EXIT")->click();
    });
    driver.then([](QDialog* card) {
        EXPECT_EQ(card->windowTitle().toStdString().rfind("KUPON (KARTICA OPERACIJE)", 0), 0U)
            << card->windowTitle().toStdString();
        panel::expect_panel("administrator's card", card);
        button(card, "EXIT")->click();
    });
    driver.then([](QDialog* d) { button(d, "OK")->click(); });
    EXPECT_TRUE(browsers::smena::BROWSER_KUPONA_SMENA_MASINA(0));
    EXPECT_TRUE(driver.done());
}

// The administrator's card opened to edit a material ticket (IZMENI): every label is
// whole, its text in view and no field over it.
TEST_F(ShiftBrowserScreen, EveryLabelOfTheAdministratorsCardIsWhole)
{
    app_test::write_admin_marker(program_);   // IZMENI is the administrator's
    const auto choose_and_edit = [](QDialog* d) {
        auto* view = d->findChild<QTableView*>("oBrowse");
        ASSERT_TRUE(view);
        const QAbstractItemModel* model = view->model();
        for (int r = 0; r < model->rowCount(); ++r)
            if (model->index(r, 0).data().toString().trimmed() == "S")
                view->setCurrentIndex(model->index(r, 0));
        button(d, "IZMENI")->click();
        button(d, "EXIT")->click();
    };
    const auto measure = [](QDialog* card) {
        int labels = 0;
        for (QLabel* label : card->findChildren<QLabel*>()) {
            const QString text = label->text().trimmed();
            if (!label->isVisible() || text.isEmpty() || label->wordWrap())
                continue;
            ++labels;
            const QRect r(label->mapTo(card, QPoint(0, 0)), label->size());
            const QRect seen(r.topLeft(), QSize(label->fontMetrics().horizontalAdvance(text), r.height()));
            EXPECT_LE(seen.right(), r.right()) << text.toStdString() << " " << describe(r);
            EXPECT_LE(seen.right(), card->width()) << text.toStdString() << " " << describe(r);
            for (QLineEdit* field : card->findChildren<QLineEdit*>()) {
                const QRect f(field->mapTo(card, QPoint(0, 0)), field->size());
                EXPECT_FALSE(field->isVisible() && f.intersects(seen))
                    << text.toStdString() << " " << describe(seen) << " under " << field->objectName().toStdString()
                    << " " << describe(f);
            }
        }
        EXPECT_GE(labels, 20);
        // The fields beside the longest labels still show their date and time whole.
        for (const char* name : {"GET_MAT_DATE_", "GET_MAT_TIME_"}) {
            auto* field = card->findChild<QLineEdit*>(name);
            ASSERT_TRUE(field) << name;
            EXPECT_GE(field->width(), field->fontMetrics().horizontalAdvance(field->text()) + 8)
                << name << " " << field->text().toStdString() << " " << describe(field->geometry());
        }
    };
    bool measured = false;
    Driver driver;
    for (int n = 0; n < 6; ++n)
        driver.then([&](QDialog* d) {
            if (d->windowTitle().startsWith("KUPON (KARTICA OPERACIJE)")) {
                measure(d);
                measured = true;
                button(d, "EXIT")->click();
            } else if (d->findChild<QTableView*>("oBrowse")) {
                app_test::when_on_top(d, [&choose_and_edit, d] { choose_and_edit(d); });
            } else {   // a notice ("ARHIVIRANO", the list back into the archive): its OK
                button(d, "OK") ? button(d, "OK")->click() : d->reject();
            }
        });
    EXPECT_TRUE(browsers::smena::BROWSER_KUPONA_SMENA_MASINA(0));
    EXPECT_TRUE(measured);
}

// The archive browser over lists of two shifts.
TEST_F(ShiftBrowserScreen, TheArchiveBrowserMeetsThePanelsRules)
{
    set_context(2, shifts_test::date("20250310"), "M1");
    ASSERT_FALSE(shifts::NEW_TO_KUPON2().empty());
    Driver driver;
    driver.then([](QDialog* d) {
        EXPECT_TRUE(d->screen()->availableGeometry().contains(d->frameGeometry())) << describe(d->frameGeometry());
        panel::expect_panel("archive browser", d);
        button(d, "EXIT")->click();
    });
    browsers::arhiva::BROWSER_KUPONA_ARHIVA();
    EXPECT_TRUE(driver.done());
}

} // namespace
