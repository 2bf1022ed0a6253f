// The cards of the five registers in real Qt widgets on the production computers'
// 1366 x 768 screen, opened as an operator opens them (the register window on its demo
// rows, IZMENI) and measured while open: the card's buttons are on the screen and in
// view, every field shows its text whole, and every field stands nearer its own caption
// than the next one.
#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QHeaderView>
#include <QLocale>
#include <QToolButton>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTableView>

#include <cmath>
#include <iostream>
#include <cstdlib>
#include <functional>
#include <string>

#include "app/crew_slots.h"
#include "app/process.h"
#include "platform/gui/backend.h"
#include "platform/gui_qt/calendar_days.h"
#include "platform/gui_qt/driver.h"
#include "platform/gui_qt/qt_touch.h"
#include "platform/osnovkax/style.h"
#include "registers/articles/articles_demo.h"
#include "registers/articles/articles_table.h"
#include "registers/articles/articles_window.h"
#include "registers/downtime/downtime_demo.h"
#include "registers/downtime/downtime_table.h"
#include "registers/demo_registers.h"
#include "registers/register_cards.h"
#include "registers/downtime/downtime_window.h"
#include "registers/machines/machines_demo.h"
#include "registers/machines/machines_table.h"
#include "registers/machines/machines_window.h"
#include "registers/orders/orders_demo.h"
#include "registers/orders/orders_table.h"
#include "registers/orders/orders_window.h"
#include "registers/workers/workers_demo.h"
#include "registers/workers/workers_table.h"
#include "registers/workers/workers_window.h"
#include "support/app_fixture.h"
#include "support/qt_widgets.h"

namespace {

class RegisterCards : public app_test::InQtWidgets<app_test::DataFolderTest> {
protected:
    void prepare() override
    {
        osnovkax::I2018(app::proc().program.style.base);
        app::proc().program.admin = true;   // the articles' IZMENI is the administrator's
        registers_test::make_demo_registers();
    }
};

// The widget's rectangle in `window`'s coordinates.
QRect in_window(const QWidget* w, const QWidget* window)
{
    return QRect(w->mapTo(window, QPoint(0, 0)), w->size());
}

// The widget is whole in view: no widget it stands in, up to its window, cuts it.
bool whole_in_view(const QWidget* w, const QWidget* window)
{
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        if (!p->rect().contains(in_window(w, p)))
            return false;
        if (p == window)
            break;
    }
    return true;
}

bool in_scroll_area(const QWidget* w)
{
    for (const QWidget* p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        if (qobject_cast<const QScrollArea*>(p))
            return true;
    return false;
}

// Where a caption's letters stand (a caption's widget may be wider than its text).
QRect letters_of(const QLabel* l, const QWidget* window)
{
    const QRect r = in_window(l, window);
    return QRect(r.topLeft(), QSize(l->fontMetrics().horizontalAdvance(l->text().trimmed()), r.height()));
}

// The distance between two rectangles: 0 where they touch or overlap.
double gap(const QRect& a, const QRect& b)
{
    const int dx = std::max({0, a.left() - b.right() - 1, b.left() - a.right() - 1});
    const int dy = std::max({0, a.top() - b.bottom() - 1, b.top() - a.bottom() - 1});
    return std::hypot(dx, dy);
}

std::string text_of(const QWidget* w)
{
    if (const auto* l = qobject_cast<const QLabel*>(w))
        return "'" + l->text().toStdString() + "'";
    if (const auto* b = qobject_cast<const QAbstractButton*>(w))
        return "'" + b->text().toStdString() + "'";
    if (const auto* e = qobject_cast<const QLineEdit*>(w))
        return e->objectName().toStdString() + " '" + e->text().toStdString() + "'";
    return w->objectName().toStdString();
}

void save_picture(QWidget* card, const std::string& name)
{
    const char* folder = std::getenv("KUPON_PICTURES");
    if (!folder || !*folder)
        return;
    QDir().mkpath(QString::fromUtf8(folder));
    card->grab().save(QString::fromUtf8(folder) + "/" + QString::fromStdString(name) + ".png");
}

// Every check of a card, while it is open.
void measure(const std::string& card_name, QDialog* card)
{
    SCOPED_TRACE(card_name);
    const QRect area = card->screen()->availableGeometry();
    EXPECT_TRUE(area.contains(card->frameGeometry())) << describe(card->frameGeometry());
    // Every button is on the screen and in view (a card that scrolls keeps them outside
    // what scrolls); every other element is in view or reached by scrolling.
    int buttons = 0;
    for (QWidget* w : card->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(card) || w->window() != card || !w->parentWidget())
            continue;
        const bool is_button = qobject_cast<QAbstractButton*>(w) != nullptr;
        if (!is_button && !qobject_cast<QLabel*>(w) && !qobject_cast<QLineEdit*>(w))
            continue;
        if (!is_button && in_scroll_area(w))
            continue;
        buttons += is_button;
        EXPECT_TRUE(whole_in_view(w, card) && !(is_button && in_scroll_area(w)))
            << text_of(w) << " " << describe(in_window(w, card)) << " in a card of " << describe(card->rect());
    }
    EXPECT_GE(buttons, 1);
    // A check box keeps its finger-sized mark.
    for (QCheckBox* box : card->findChildren<QCheckBox*>())
        EXPECT_GE(box->height(), gui_qt::kTouchTarget) << text_of(box) << " " << describe(box->geometry());
    // In creation order a field follows its caption; the next caption follows the field.
    std::vector<QWidget*> order;
    for (QWidget* w : card->findChildren<QWidget*>())
        if (w->isVisibleTo(card) && (qobject_cast<QLabel*>(w) || qobject_cast<QLineEdit*>(w)) &&
            !(qobject_cast<QLabel*>(w) && static_cast<QLabel*>(w)->text().trimmed().isEmpty()))
            order.push_back(w);
    int fields = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        auto* field = qobject_cast<QLineEdit*>(order[i]);
        if (!field)
            continue;
        ++fields;
        const QRect f = in_window(field, card);
        EXPECT_TRUE(app_test::shows_whole_text(field))
            << text_of(field) << " " << describe(f) << ": " << field->fontMetrics().horizontalAdvance(field->text())
            << " px of text in " << app_test::text_room(field) << " px";
        for (QLabel* l : card->findChildren<QLabel*>()) {
            if (!l->isVisibleTo(card) || l->text().trimmed().isEmpty())
                continue;
            EXPECT_FALSE(f.intersects(letters_of(l, card))) << text_of(field) << " " << describe(f) << " over " << text_of(l);
        }
        // Its caption was made just before it, over it or on its left (a field of a
        // table's row follows another field, under its column's heading).
        auto* own = i > 0 ? qobject_cast<QLabel*>(order[i - 1]) : nullptr;
        if (!own || letters_of(own, card).left() > f.left())
            continue;
        QLabel* next = nullptr;
        for (std::size_t k = i + 1; k < order.size() && !next; ++k)
            next = qobject_cast<QLabel*>(order[k]);
        if (!next)
            continue;
        const double to_own = gap(f, letters_of(own, card));
        const double to_next = gap(f, letters_of(next, card));
        EXPECT_LT(to_own, to_next) << text_of(field) << " " << describe(f) << " is " << to_own << " px from "
                                   << text_of(own) << " and " << to_next << " px from " << text_of(next);
    }
    EXPECT_GE(fields, 3);
    save_picture(card, card_name);
}

TEST_F(RegisterCards, EveryCardIsInViewWithItsFieldsWholeAndByTheirCaptions)
{
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1366, 768));
    const struct {
        const char* name;
        const char* title;
        const char* close;
        std::function<void()> open;
    } cards[] = {
        {"articles-card", "KARTICA ARTIKLA", "Exit", [] { registers::articles::ARTIKLI___BROWSER(true); }},
        {"workers-card", "KARTICA ZAPOSLENOG NA RADNOJ MAŠINI", "Exit",
         [] { registers::workers::RADNICI_BROWSER(true); }},
        {"orders-card", "KARTICA RADNOG NALOGA", "OK", [] { registers::orders::NALOZI_BROWSER(true); }},
        {"downtime-card", "KARTICA ZASTOJA NA RADNOJ MAŠINI", "Exit",
         [] { registers::downtime::ZASTOJ___BROWSER(true); }},
        {"machines-card", "KARTICA RADNE MAŠINE", "Exit", [] { registers::machines::MASHINE_BROWSER(false); }},
    };
    for (const auto& c : cards) {
        bool measured = false;
        Driver driver;
        const auto edit_first_row = [](QDialog* d) {
            auto* view = d->findChild<QTableView*>();
            ASSERT_TRUE(view);
            view->setCurrentIndex(view->model()->index(0, 0));
            ASSERT_TRUE(button(d, "IZMENI"));
            button(d, "IZMENI")->click();
            QAbstractButton* exit = button(d, "EXIT") ? button(d, "EXIT") : button(d, "Exit");
            ASSERT_TRUE(exit);
            exit->click();
        };
        driver.then([&](QDialog* d) { app_test::when_on_top(d, [&, d] { edit_first_row(d); }); });
        driver.then([&](QDialog* card) {
            EXPECT_EQ(card->windowTitle().toStdString(), c.title);
            measure(c.name, card);
            measured = true;
            ASSERT_TRUE(button(card, c.close)) << c.name;
            button(card, c.close)->click();
        });
        c.open();
        EXPECT_TRUE(measured) << c.name;
        EXPECT_TRUE(driver.done()) << c.name;
    }
}

using registers_test::CardToOpen;
using registers_test::kCards;

// Opens the register window and the card of each of its rows in turn (IZMENI), with
// `measure` run on every card while it is open.
void on_every_row(const CardToOpen& c, const std::function<void(QDialog*, int)>& measure)
{
    int rows = -1;
    int measured = 0;
    Driver driver;
    driver.then([&](QDialog* d) {
        app_test::when_on_top(d, [&, d] {
            auto* view = d->findChild<QTableView*>();
            ASSERT_TRUE(view);
            rows = view->model()->rowCount();
            for (int r = 0; r < rows; ++r) {
                driver.then([&, r](QDialog* card) {
                    measure(card, r);
                    ++measured;
                    ASSERT_TRUE(button(card, c.way_out)) << c.name;
                    button(card, c.way_out)->click();
                });
                view->setCurrentIndex(view->model()->index(r, 0));
                button(d, "IZMENI")->click();
            }
            QAbstractButton* exit = button(d, "EXIT") ? button(d, "EXIT") : button(d, "Exit");
            ASSERT_TRUE(exit);
            exit->click();
        });
    });
    c.open();
    EXPECT_GE(rows, 3) << c.name;
    EXPECT_EQ(measured, rows) << c.name;
    EXPECT_TRUE(driver.done()) << c.name;
}

// Every card field shows its whole text on every row of the demo's registers (the
// downtime reasons of up to 50 letters among them), not only on the first.
TEST_F(RegisterCards, EveryFieldShowsItsWholeTextOnEveryRowOfTheDemo)
{
    for (const CardToOpen& c : kCards) {
        SCOPED_TRACE(c.name);
        int longest = 0;
        on_every_row(c, [&](QDialog* card, int row) {
            for (QLineEdit* field : card->findChildren<QLineEdit*>()) {
                if (!field->isVisibleTo(card) || field->window() != card)
                    continue;
                longest = std::max(longest, static_cast<int>(field->text().size()));
                EXPECT_TRUE(app_test::shows_whole_text(field))
                    << "row " << row << " " << text_of(field) << " " << describe(in_window(field, card)) << ": "
                    << field->fontMetrics().horizontalAdvance(field->text()) << " px of text in "
                    << app_test::text_room(field) << " px";
            }
            EXPECT_TRUE(card->screen()->availableGeometry().contains(card->frameGeometry()))
                << "row " << row << " " << describe(card->frameGeometry());
        });
        std::cout << "LONGEST " << c.name << " " << longest << " letters" << std::endl;
    }
}

// A crew member's name of the 50 letters its table field holds stands whole in every
// crew slot of the machine card, as the other 50-letter fields of the cards do, and the
// card, wider for them, still fits the screen.
TEST_F(RegisterCards, TheCrewNamesOfFiftyLettersStandWhole)
{
    const std::string names[] = {
        "Aleksandrović-Dimitrijević Milan Aleksandar Petarž",
        std::string(50, 'W'),
        "ŠĐŽĆČšđžćčMMMMMMMMMMWWWWWWWWWW@@@@@@@@@@##########",
    };
    {
        rt::UseOptions opt;
        ASSERT_TRUE(rt::USE("MASHINE", opt));
        rt::DBGOTOP();
        for (int n = 1; n <= 8; ++n) {
            const std::string& name = names[static_cast<std::size_t>(n) % std::size(names)];
            ASSERT_EQ(rt::LEN(name), 50U) << name;
            rt::FIELDPUT(app::crew_slot_fields(n).name, name);
        }
        rt::DBCLOSEAREA();
    }
    bool measured = false;
    on_every_row(kCards[4], [&](QDialog* card, int row) {
        if (row != 0)
            return;
        for (int n = 1; n <= 8; ++n) {
            const std::string field_name = app::crew_slot_fields(n).name;
            auto* field = card->findChild<QLineEdit*>(QString::fromStdString(gui::DC_GETIDDEFAULT(field_name)));
            ASSERT_TRUE(field) << field_name;
            EXPECT_EQ(field->text().size(), 50) << field_name;
            EXPECT_TRUE(app_test::shows_whole_text(field))
                << field_name << " " << describe(in_window(field, card)) << ": "
                << field->fontMetrics().horizontalAdvance(field->text()) << " px of text in "
                << app_test::text_room(field) << " px";
        }
        std::cout << "MACHINE CARD " << describe(card->frameGeometry()) << std::endl;
        EXPECT_TRUE(card->screen()->availableGeometry().contains(card->frameGeometry()))
            << describe(card->frameGeometry());
        measured = true;
    });
    EXPECT_TRUE(measured);
}

// The work-order card's calendar buttons and its calendar are for a finger: targets of
// 45 px at least, none over another element, and its words Serbian. The calendar of each
// of the five dates shows its six week rows whole, clear of every control; a tap on a day
// of the sixth row picks that day.
TEST_F(RegisterCards, TheWorkOrdersDatePickerIsForAFingerAndSpeaksSerbian)
{
    const QLocale serbian(QLocale::Serbian, QLocale::LatinScript, QLocale::Serbia);
    int measured = 0;
    QDate tapped;
    // Each calendar, measured, and left with Odustani, or (the last) with a tap on the
    // sixth week's Thursday and OK.
    const auto calendar = [&](bool tap_sixth_week) {
        return [&, tap_sixth_week](QDialog* d) {
            EXPECT_EQ(d->objectName(), "kupon-calendar");
            auto* cal = d->findChild<QCalendarWidget*>();
            ASSERT_TRUE(cal);
            int buttons = 0;
            for (QWidget* w : d->findChildren<QWidget*>()) {
                if (!w->isVisible() || (!qobject_cast<QAbstractButton*>(w) && !qobject_cast<QAbstractSpinBox*>(w)))
                    continue;
                ++buttons;
                const std::string what = text_of(w) + " " + w->objectName().toStdString();
                std::cout << "CALENDAR " << what << " " << describe(w->geometry()) << std::endl;
                EXPECT_GE(w->width(), gui_qt::kTouchTarget) << what << " " << describe(w->geometry());
                EXPECT_GE(w->height(), gui_qt::kTouchTarget) << what << " " << describe(w->geometry());
                if (auto* b = qobject_cast<QAbstractButton*>(w)) {
                    EXPECT_FALSE(b->text().contains("Cancel") || b->text() == "&OK") << what;
                }
            }
            EXPECT_GE(buttons, 4);
            ASSERT_TRUE(button(d, "OK"));
            ASSERT_TRUE(button(d, "Odustani"));
            // The days: seven columns and a heading row with six weeks, each a finger's target.
            auto* days = cal->findChild<QTableView*>("qt_calendar_calendarview");
            ASSERT_TRUE(days);
            for (int col = 0; col < days->model()->columnCount(); ++col)
                EXPECT_GE(days->columnWidth(col), gui_qt::kTouchTarget) << col;
            for (int row = 0; row < days->model()->rowCount(); ++row)
                EXPECT_GE(days->rowHeight(row), gui_qt::kTouchTarget) << row;
            EXPECT_EQ(calendar_test::day_grid_faults(d), "");
            // Months and days by their Serbian names.
            const int month = cal->monthShown();
            auto* month_button = cal->findChild<QToolButton*>("qt_calendar_monthbutton");
            ASSERT_TRUE(month_button);
            EXPECT_EQ(month_button->text().remove('&'), serbian.standaloneMonthName(month)) << month;
            EXPECT_EQ(days->model()->index(0, 0).data().toString(), serbian.dayName(1, QLocale::ShortFormat));
            EXPECT_TRUE(d->screen()->availableGeometry().contains(d->frameGeometry())) << describe(d->frameGeometry());
            ++measured;
            if (!tap_sixth_week) {
                button(d, "Odustani")->click();
                return;
            }
            // The sixth week's Thursday: the first week starts on the Monday before the
            // month's first day (a whole week before when that is a Monday).
            const QDate first(cal->yearShown(), cal->monthShown(), 1);
            const int before = first.dayOfWeek() == 1 ? 7 : first.dayOfWeek() - 1;
            tapped = first.addDays(-before + 5 * 7 + 3);
            for (const calendar_test::DayCell& c : calendar_test::day_cells(d))
                if (c.row == 6 && c.col == 3) {
                    EXPECT_EQ(c.day, QString::number(tapped.day()));
                    calendar_test::tap(d, c);
                }
            EXPECT_EQ(cal->selectedDate(), tapped);
            button(d, "OK")->click();
        };
    };
    Driver driver;
    driver.then([&](QDialog* d) {
        app_test::when_on_top(d, [&, d] {
            button(d, "IZMENI")->click();
            QAbstractButton* exit = button(d, "EXIT") ? button(d, "EXIT") : button(d, "Exit");
            ASSERT_TRUE(exit);
            exit->click();
        });
    });
    driver.then([&](QDialog* card) {
        std::vector<QToolButton*> pops;
        for (QToolButton* pop : card->findChildren<QToolButton*>())
            if (pop->objectName().endsWith("_popup") && pop->isVisible())
                pops.push_back(pop);
        EXPECT_EQ(pops.size(), 5U);
        for (QToolButton* pop : pops) {
            SCOPED_TRACE(pop->objectName().toStdString());
            std::cout << "DATE BUTTON " << pop->objectName().toStdString() << " " << describe(pop->geometry())
                      << std::endl;
            EXPECT_GE(pop->width(), gui_qt::kTouchTarget) << describe(pop->geometry());
            EXPECT_GE(pop->height(), gui_qt::kTouchTarget) << describe(pop->geometry());
            EXPECT_TRUE(whole_in_view(pop, card)) << describe(in_window(pop, card));
            for (QWidget* other : card->findChildren<QWidget*>()) {
                if (other == pop || !other->isVisible() || other->parentWidget() != pop->parentWidget())
                    continue;
                const QRect r = qobject_cast<QLabel*>(other) ? letters_of(static_cast<QLabel*>(other), card)
                                                              : in_window(other, card);
                EXPECT_FALSE(in_window(pop, card).intersects(r)) << describe(in_window(pop, card)) << " over "
                                                                 << text_of(other) << " " << describe(r);
            }
        }
        EXPECT_TRUE(card->screen()->availableGeometry().contains(card->frameGeometry()))
            << describe(card->frameGeometry());
        for (std::size_t i = 0; i < pops.size(); ++i) {
            const bool last = i + 1 == pops.size();
            const QString field_name = pops[i]->objectName().chopped(QString("_popup").size());
            auto* field = card->findChild<QLineEdit*>(field_name);
            ASSERT_TRUE(field) << field_name.toStdString();
            const QString before = field->text();
            driver.then(calendar(last));
            pops[i]->click();   // returns when the calendar has closed
            if (last)
                EXPECT_EQ(field->text(), tapped.toString("dd.MM.yyyy")) << "picked with a tap";
            else
                EXPECT_EQ(field->text(), before) << field_name.toStdString() << " left with Odustani";
        }
        button(card, "OK")->click();
    });
    registers::orders::NALOZI_BROWSER(true);
    EXPECT_EQ(measured, 5);
    EXPECT_TRUE(driver.done());
}

} // namespace
