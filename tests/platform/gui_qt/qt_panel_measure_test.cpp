// The touch panel's measure (panel.h) on a window of known faults: it finds the smallest
// target, the smallest text and the lowest contrast and names their widgets, and skips
// what is hidden, what belongs to another window and what is not tapped.
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "panel.h"

namespace {

QLabel* label(QWidget* parent, const char* text, int pixels, const QColor& fg, const QColor& bg, QRect at)
{
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setPixelSize(pixels);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, fg);
    p.setColor(QPalette::Window, bg);
    l->setPalette(p);
    l->setAutoFillBackground(true);
    l->setGeometry(at);
    return l;
}

TEST(PanelMeasure, FindsTheLeastOfEachRuleAndNamesItsWidget)
{
    QDialog window;
    window.resize(600, 400);
    auto* small = new QPushButton("MALO", &window);
    small->setObjectName("oSmall");
    small->setGeometry(10, 10, 80, 30);
    auto* big = new QPushButton("VELIKO", &window);
    big->setGeometry(100, 10, 120, 60);
    auto* hidden = new QPushButton("SKRIVENO", &window);
    hidden->setGeometry(230, 10, 10, 10);
    hidden->hide();
    auto* off = new QPushButton(&window);   // not tapped: no target
    off->setObjectName("oOff");
    off->setGeometry(250, 10, 20, 20);
    off->setEnabled(false);
    auto* shown = new QLineEdit(&window);
    shown->setReadOnly(true);   // shows a value, is not typed into: no target
    shown->setGeometry(10, 300, 200, 20);
    label(&window, "Sitno", 11, Qt::black, Qt::white, QRect(10, 100, 200, 30));
    label(&window, "Bledo", 20, QColor(150, 150, 150), QColor(200, 200, 200), QRect(10, 150, 200, 30));
    QDialog other(&window);   // another window's widgets are not this one's
    auto* tiny = new QPushButton("X", &other);
    tiny->setGeometry(0, 0, 5, 5);
    window.show();
    other.show();

    const panel::Panel p = panel::measure(&window);
    EXPECT_EQ(p.target().value, 30) << p.target().widget;
    EXPECT_EQ(p.target().widget, "QPushButton oSmall 'MALO'");
    EXPECT_EQ(p.text().value, 11);
    EXPECT_EQ(p.text().widget, "QLabel 'Sitno'");
    EXPECT_LT(p.contrast().value, 2.0);
    EXPECT_EQ(p.contrast().widget, "QLabel 'Bledo'");
    for (const panel::Figure& f : p.targets) {
        EXPECT_EQ(f.widget.find("SKRIVENO"), std::string::npos);
        EXPECT_EQ(f.widget.find("oOff"), std::string::npos);
        EXPECT_NE(f.widget, "QPushButton 'X'");
        EXPECT_NE(f.widget, "QLineEdit") << "a read-only field is not a target";
    }
}

} // namespace
