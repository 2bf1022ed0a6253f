#pragma once
// The day grid of an open calendar window as a finger meets it: where each of its six
// week rows' days is drawn, and whether that place can be seen and tapped.
#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractSpinBox>
#include <QCalendarWidget>
#include <QDialog>
#include <QTableView>
#include <QTest>
#include <string>
#include <vector>

#include "driver.h"

namespace calendar_test {

// The day grid of the window's calendar (null when it has none).
inline QTableView* day_grid(QDialog* window)
{
    auto* cal = window->findChild<QCalendarWidget*>();
    return cal ? cal->findChild<QTableView*>("qt_calendar_calendarview") : nullptr;
}

// The part of the widget's rectangle, in the window's coordinates, that no widget it
// stands in cuts off.
inline QRect seen_part(const QWidget* w, const QWidget* window, const QRect& inside)
{
    QRect seen(w->mapTo(window, inside.topLeft()), inside.size());
    for (const QWidget* p = w; p && p != window; p = p->parentWidget()) {
        const QWidget* holder = p->parentWidget();
        if (!holder)
            break;
        seen &= QRect(holder->mapTo(window, QPoint(0, 0)), holder->size());
    }
    return seen & window->rect();
}

// One day cell of the grid (rows 1-6 under the heading row).
struct DayCell {
    int row = 0;
    int col = 0;
    QString day;   // the number drawn in it
    QRect rect;    // in the window's coordinates
};

inline std::vector<DayCell> day_cells(QDialog* window)
{
    std::vector<DayCell> cells;
    QTableView* grid = day_grid(window);
    if (!grid)
        return cells;
    QAbstractItemModel* model = grid->model();
    for (int row = 1; row < model->rowCount(); ++row) {
        for (int col = 0; col < model->columnCount(); ++col) {
            const QModelIndex index = model->index(row, col);
            const QRect r = grid->visualRect(index);
            cells.push_back({row, col, index.data().toString(),
                             QRect(grid->viewport()->mapTo(window, r.topLeft()), r.size())});
        }
    }
    return cells;
}

// What is wrong with the day grid of the open calendar window, "" when nothing: six
// week rows of seven days, every cell whole in view inside the window and under no
// button, spin box or other control of the window.
inline std::string day_grid_faults(QDialog* window)
{
    QTableView* grid = day_grid(window);
    if (!grid)
        return "no day grid";
    std::string faults;
    const std::vector<DayCell> cells = day_cells(window);
    if (cells.size() != 42)
        faults += "cells " + std::to_string(cells.size()) + "; ";
    std::vector<QWidget*> controls;
    for (QWidget* w : window->findChildren<QWidget*>())
        if (w->isVisible() && (qobject_cast<QAbstractButton*>(w) || qobject_cast<QAbstractSpinBox*>(w)))
            controls.push_back(w);
    for (const DayCell& c : cells) {
        const std::string cell = "day " + c.day.toStdString() + " (week " + std::to_string(c.row) + ") " +
                                 describe(c.rect);
        const QRect in_viewport(grid->viewport()->mapFrom(window, c.rect.topLeft()), c.rect.size());
        if (seen_part(grid->viewport(), window, in_viewport) != c.rect)
            faults += cell + " cut off; ";
        for (QWidget* w : controls) {
            const QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
            if (!r.intersects(c.rect))
                continue;
            const auto* b = qobject_cast<QAbstractButton*>(w);
            faults += cell + " under " + w->objectName().toStdString() + " '" +
                      (b ? b->text().toStdString() : std::string()) + "' " + describe(r) + "; ";
        }
    }
    return faults;
}

// A finger's tap at the middle of the cell: on whatever the window shows there.
inline void tap(QDialog* window, const DayCell& cell)
{
    const QPoint at = cell.rect.center();
    QWidget* hit = window->childAt(at);
    if (!hit)
        hit = window;
    QTest::mouseClick(hit, Qt::LeftButton, Qt::NoModifier, hit->mapFrom(window, at));
}

} // namespace calendar_test
