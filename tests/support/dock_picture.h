#pragma once
// A picture of the screen as a test left it, with the on-screen keyboard's dock drawn
// over it: every shown window at its place and a blue band where the keyboard stands
// (none where it is hidden).
// Written only when KUPON_PICTURES names a folder, for looking at by eye.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QColor>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QWidget>

#include "platform/gui/dialog.h"
#include "support/keyboard_stand_in.h"

namespace app_test {

inline void save_dock_picture(QWidget* over, const QRect& dock, const std::string& name)
{
    const char* folder = std::getenv("KUPON_PICTURES");
    if (!folder || !*folder || !over)
        return;
    QDir().mkpath(QString::fromUtf8(folder));
    QImage shot(over->screen()->geometry().size(), QImage::Format_RGB32);
    shot.fill(QColor(40, 40, 40));
    QPainter painter(&shot);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w != over)
            painter.drawPixmap(w->geometry().topLeft(), w->grab());
    painter.drawPixmap(over->geometry().topLeft(), over->grab());
    if (!dock.isEmpty()) {   // empty: the keyboard is hidden
        painter.fillRect(dock, QColor(30, 110, 230, 150));
        painter.setPen(QPen(QColor(255, 255, 255), 3));
        painter.drawRect(dock.adjusted(1, 1, -2, -2));
        painter.drawText(dock, Qt::AlignCenter, QStringLiteral("TASTATURA (onboard)"));
    }
    painter.end();
    shot.save(QString::fromUtf8(folder) + "/" + QString::fromStdString(name) + ".png");
}

// What of `window` a keyboard standing at `dock` covers: each shown button, entry and
// menu-bar item of the window that it overlaps, by its caption and place on the screen
// ("entry" for an entry). None where the dock is empty (the keyboard was hidden).
inline std::vector<std::string> covered_by(const QRect& dock, QWidget* window)
{
    std::vector<std::string> covered;
    if (dock.isEmpty())
        return covered;
    const auto place = [](const QRect& r) {
        return " at " + std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x"
               + std::to_string(r.height());
    };
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->window() != window)
            continue;
        const QRect r(w->mapToGlobal(QPoint(0, 0)), w->size());
        if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            if (dock.intersects(r))
                covered.push_back("'" + b->text().simplified().toStdString() + "'" + place(r));
        } else if (qobject_cast<QLineEdit*>(w)) {
            if (dock.intersects(r))
                covered.push_back("entry" + place(r));
        } else if (auto* bar = qobject_cast<QMenuBar*>(w)) {
            for (QAction* item : bar->actions()) {
                const QRect at(bar->mapToGlobal(bar->actionGeometry(item).topLeft()), bar->actionGeometry(item).size());
                if (item->isVisible() && !at.isEmpty() && dock.intersects(at))
                    covered.push_back("menu '" + item->text().remove('&').toStdString() + "'" + place(at));
            }
        }
    }
    return covered;
}

// The dock a stand-in keyboard was told: "-x X -y Y -s WxH".
inline QRect dock_of(const std::string& args)
{
    int x = 0, y = 0, w = 0, h = 0;
    if (std::sscanf(args.c_str(), "-x %d -y %d -s %dx%d", &x, &y, &w, &h) != 4)
        return QRect();
    return QRect(x, y, w, h);
}

// The keyboard a stand-in told of (`said`; its pid 0: none came up) as it stands over
// `window` once the box or card it came for has closed: ended (hidden), or at its dock,
// covering what `covered` lists, one line each ("" for nothing). The picture `name`
// shows it.
struct LeftOver {
    bool ended = false;
    std::string covered;
};
inline LeftOver keyboard_left_over(QWidget* window, const KeyboardStandIn::Report& said, const std::string& name)
{
    LeftOver left;
    left.ended = said.pid > 0 && KeyboardStandIn::ended(said.pid);
    const QRect dock = said.pid > 0 && !left.ended ? dock_of(said.args) : QRect();
    save_dock_picture(window, dock, name);
    for (const std::string& c : covered_by(dock, window))
        left.covered += "\n  " + c;
    return left;
}

// Expects the keyboard `said` tells of gone with the box or card it came for: ended, and
// covering nothing of `window`, the window now on top (`what` in the messages).
inline void expect_keyboard_left(QWidget* window, const KeyboardStandIn::Report& said, const std::string& picture,
                                 const std::string& what)
{
    ASSERT_GT(said.pid, 0) << "no keyboard came up over the " << what;
    const LeftOver left = keyboard_left_over(window, said, picture);
    EXPECT_EQ(left.covered, "") << "the keyboard left over the " << what << " covers";
    EXPECT_TRUE(left.ended) << "the keyboard stays over the " << what << " after what it came for";
}

// Where the keyboard stands now: the stand-in told of its first place; a keyboard moved since
// ended and told its new place, read here, and expected where the program knows it to be.
struct Docked {
    const KeyboardStandIn& keyboard;
    KeyboardStandIn::Report said{};
    QRect dock{};
    // `settle`: the events waiting are handled first (the focus's moves told); a step over
    // a window opened from the card leaves them to that window's own loop.
    void follow(bool settle = true)
    {
        for (int n = 0; settle && n < 20; ++n)
            QApplication::processEvents();
        const gui::Geometry k = gui::keyboard_area();
        const QRect now(k.x, k.y, k.width, k.height);
        if (said.pid > 0 && now == dock)
            return;
        said = keyboard.report();
        dock = dock_of(said.args);
        EXPECT_EQ(dock, now) << said.args;
    }
};

} // namespace app_test
