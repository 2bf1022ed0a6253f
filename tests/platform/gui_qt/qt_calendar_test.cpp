// The calendar window by finger on the 1366 x 768 screen: all six week rows of every
// month in view, none of their days under a button, and a tap on a day picks it.
#include <QCalendarWidget>
#include <QScreen>

#include "calendar_days.h"
#include "driver.h"
#include "platform/gui/backend.h"
#include "platform/gui/dialog.h"
#include "platform/gui_qt/qt_backend.h"

namespace {

class Calendar : public ::testing::Test {
protected:
    void SetUp() override { gui_qt::install_qt_backend(); }
    void TearDown() override { gui::install_backend(nullptr); }
};

// The date drawn in a cell of the grid (week rows 1-6, weeks from Monday): the first row
// starts on the Monday before the month's first day, a whole week before when the month
// starts on a Monday.
QDate date_in_cell(const QDate& shown, int row, int col)
{
    const QDate first(shown.year(), shown.month(), 1);
    const int before = first.dayOfWeek() == 1 ? 7 : first.dayOfWeek() - 1;
    return first.addDays(-before + 7 * (row - 1) + col);
}

// Months whose days reach the fifth and sixth week rows (November and December 2023
// among them), months starting on a Monday, on a Sunday, and a February of four whole
// weeks. In each, the grid is clear and in view, and a tap on a day of the last row and
// on the month's last day picks that day.
TEST_F(Calendar, EveryDayOfTheMonthCanBeSeenAndTapped)
{
    const struct {
        int year, month;
    } months[] = {{2023, 11}, {2023, 12}, {2023, 10}, {2023, 7}, {2024, 1}, {2021, 2}, {2026, 3}, {2024, 9}};
    for (const auto& m : months) {
        const QDate shown(m.year, m.month, 15);
        SCOPED_TRACE(shown.toString("MM.yyyy").toStdString());
        const QDate last(m.year, m.month, shown.daysInMonth());
        const struct {
            const char* what;
            int row, col;
        } taps[] = {{"a day of the sixth row", 6, 3}, {"the month's last day", 0, 0}};
        for (const auto& t : taps) {
            SCOPED_TRACE(t.what);
            QDate wanted = t.row ? date_in_cell(shown, t.row, t.col) : last;
            Driver driver;
            driver.then([&](QDialog* d) {
                EXPECT_EQ(d->windowTitle(), "Kalendar");
                EXPECT_TRUE(d->screen()->availableGeometry().contains(d->frameGeometry()))
                    << describe(d->frameGeometry());
                EXPECT_EQ(calendar_test::day_grid_faults(d), "");
                const std::vector<calendar_test::DayCell> cells = calendar_test::day_cells(d);
                const calendar_test::DayCell* target = nullptr;
                for (const calendar_test::DayCell& c : cells)
                    if (date_in_cell(shown, c.row, c.col) == wanted)
                        target = &c;
                ASSERT_TRUE(target) << wanted.toString().toStdString();
                EXPECT_EQ(target->day, QString::number(wanted.day()));
                calendar_test::tap(d, *target);
                if (d->isVisible())
                    button(d, "OK")->click();
            });
            const rt::Date picked = gui::DC_POPDATE(rt::Date::from_ymd(m.year, m.month, 15));
            EXPECT_EQ(QDate(picked.year(), picked.month(), picked.day()), wanted);
            EXPECT_TRUE(driver.done());
        }
    }
}

} // namespace
