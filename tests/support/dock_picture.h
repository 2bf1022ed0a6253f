#pragma once
// A picture of the screen as a test left it, with the on-screen keyboard's dock drawn
// over it: every shown window at its place and a blue band where the keyboard stands.
// Written only when KUPON_PICTURES names a folder, for looking at by eye.
#include <cstdio>
#include <cstdlib>
#include <string>

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QWidget>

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
    painter.fillRect(dock, QColor(30, 110, 230, 150));
    painter.setPen(QPen(QColor(255, 255, 255), 3));
    painter.drawRect(dock.adjusted(1, 1, -2, -2));
    painter.drawText(dock, Qt::AlignCenter, QStringLiteral("TASTATURA (onboard)"));
    painter.end();
    shot.save(QString::fromUtf8(folder) + "/" + QString::fromStdString(name) + ".png");
}

// The dock a stand-in keyboard was told: "-x X -y Y -s WxH".
inline QRect dock_of(const std::string& args)
{
    int x = 0, y = 0, w = 0, h = 0;
    if (std::sscanf(args.c_str(), "-x %d -y %d -s %dx%d", &x, &y, &w, &h) != 4)
        return QRect();
    return QRect(x, y, w, h);
}

} // namespace app_test
