#pragma once
// Measures a window as a finger and an eye meet it on the touch panel: the smallest
// touch target, the smallest text and the lowest contrast of text on its background,
// each with the widget it belongs to, read from the real widgets while the window is
// shown. expect_panel checks them against the panel's rules (targets of 45 px, letters
// of 14 px, a contrast of 4.5 : 1) and prints the figures as a line of the test log:
//   PANEL <screen>: target N px (<widget>), text N px (<widget>), contrast N.NN (<widget>)
// A widget that cannot meet a rule is excepted by name, for that rule only, with its
// reason; the exception is printed with its own figure, and one that matches no widget
// falling short of its rule fails (an exception must not outlive the fault it excuses).
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace panel {

constexpr int kTarget = 45;           // px, the smaller side of anything tapped
constexpr int kText = 14;             // px, the font's pixel size
constexpr double kContrast = 4.5;     // text colour on its background

enum class Rule { Target, Text, Contrast };

// One figure of one widget.
struct Figure {
    double value = 0;
    std::string widget;   // class, object name and caption
};

// A widget let off one rule, found by its object name, its caption (line breaks as
// spaces) or its class (every widget of that class in the window); `reason` says why it
// cannot meet the rule.
struct Exception {
    Rule rule;
    std::string widget;
    std::string reason;
};

// Every figure of a window, and the smallest of each rule.
struct Panel {
    std::vector<Figure> targets, texts, contrasts;

    static Figure least(const std::vector<Figure>& all)
    {
        Figure out{1e9, "(none)"};
        for (const Figure& f : all)
            if (f.value < out.value)
                out = f;
        return out;
    }
    Figure target() const { return least(targets); }
    Figure text() const { return least(texts); }
    Figure contrast() const { return least(contrasts); }
};

// The contrast ratio of two colours, 1 to 21 (relative luminance as the accessibility
// guidelines define it).
inline double contrast_ratio(const QColor& a, const QColor& b)
{
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

inline QString caption_of(const QWidget* w)
{
    QString text;
    if (const auto* b = qobject_cast<const QAbstractButton*>(w))
        text = b->text();
    else if (const auto* l = qobject_cast<const QLabel*>(w))
        text = l->text();
    else if (const auto* g = qobject_cast<const QGroupBox*>(w))
        text = g->title();
    return text.remove('&').replace('\n', ' ').simplified();
}

// "QPushButton oExit 'EXIT'": the widget as a failure names it.
inline std::string name_of(const QWidget* w)
{
    std::string out = w->metaObject()->className();
    if (!w->objectName().isEmpty())
        out += " " + w->objectName().toStdString();
    QString text = caption_of(w);
    if (text.size() > 40)
        text = text.left(37) + "...";
    if (!text.isEmpty())
        out += " '" + text.toStdString() + "'";
    return out;
}

inline bool matches(const QWidget* w, const std::string& name)
{
    const QString n = QString::fromStdString(name);
    return w->objectName() == n || (!n.isEmpty() && caption_of(w) == n.simplified()) ||
           n == QLatin1String(w->metaObject()->className());
}

// The colour group a widget is painted in.
inline QPalette::ColorGroup group_of(const QWidget* w)
{
    return w->isEnabled() ? QPalette::Active : QPalette::Disabled;
}

inline double pair_contrast(const QWidget* w, QPalette::ColorRole fg, QPalette::ColorRole bg)
{
    const QPalette& p = w->palette();
    return contrast_ratio(p.color(group_of(w), fg), p.color(group_of(w), bg));
}

// A widget is measured when it is shown in this window (not in a menu or another
// window) and is not a part of a compound widget that is measured as a whole.
inline bool measured(const QWidget* w, const QWidget* window)
{
    if (w->window() != window || !w->isVisible())
        return false;
    const QWidget* p = w->parentWidget();
    return !(p && (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p)));
}

// The pixel size of a font (for a font given in points, as it is shown).
inline int pixels(const QFont& font)
{
    return QFontInfo(font).pixelSize();
}

inline void add_text(Panel& panel, const QWidget* w, const QFont& font, const std::string& what = "")
{
    panel.texts.push_back({static_cast<double>(pixels(font)), name_of(w) + what});
}

inline void add_contrast(Panel& panel, const QWidget* w, double ratio, const std::string& what = "")
{
    panel.contrasts.push_back({ratio, name_of(w) + what});
}

// The rows of a list: their height as a target, the cells' fonts, the colours of a row,
// of the chosen row and of the current cell's outline on it.
inline void measure_list(Panel& panel, const QAbstractItemView* view)
{
    const QAbstractItemModel* model = view->model();
    const int rows = model ? model->rowCount() : 0;
    const int cols = model ? model->columnCount() : 0;
    if (view->isEnabled() && rows > 0 && cols > 0) {
        int least = 1 << 20;
        const auto* table = qobject_cast<const QTableView*>(view);
        for (int r = 0; r < std::min(rows, 50); ++r)
            least = std::min(least, table ? table->rowHeight(r) : view->visualRect(model->index(r, 0)).height());
        panel.targets.push_back({static_cast<double>(least), name_of(view) + " row"});
    }
    if (rows > 0) {
        for (int c = 0; c < cols; ++c) {
            const QVariant f = model->index(0, c).data(Qt::FontRole);
            add_text(panel, view, f.isValid() ? f.value<QFont>() : view->font(),
                     " cell of column " + std::to_string(c + 1));
        }
    } else {
        add_text(panel, view, view->font(), " rows");
    }
    const QPalette& p = view->palette();
    const QPalette::ColorGroup g = group_of(view);
    add_contrast(panel, view, contrast_ratio(p.color(g, QPalette::Text), p.color(g, QPalette::Base)), " row");
    if (view->selectionMode() != QAbstractItemView::NoSelection) {
        for (QPalette::ColorGroup chosen : {QPalette::Active, QPalette::Inactive})
            add_contrast(panel, view,
                         contrast_ratio(p.color(chosen, QPalette::HighlightedText), p.color(chosen, QPalette::Highlight)),
                         chosen == QPalette::Active ? " chosen row" : " chosen row, window not active");
    }
    if (const auto* table = qobject_cast<const QTableView*>(view)) {
        const QHeaderView* header = table->horizontalHeader();
        if (header->isVisible()) {
            add_text(panel, view, header->font(), " heading");
            add_contrast(panel, view, pair_contrast(header, QPalette::ButtonText, QPalette::Button), " heading");
        }
    }
}

// Every figure of the window's shown widgets.
inline Panel measure(const QWidget* window)
{
    Panel panel;
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        if (!measured(w, window))
            continue;
        const bool enabled = w->isEnabled();
        const auto target = [&](const std::string& what = "") {
            if (enabled)
                panel.targets.push_back({static_cast<double>(std::min(w->width(), w->height())), name_of(w) + what});
        };
        if (const auto* b = qobject_cast<const QAbstractButton*>(w)) {
            if (b->inherits("QTableCornerButton"))
                continue;
            target();
            const auto* tool = qobject_cast<const QToolButton*>(b);
            const bool shows_text = !b->text().isEmpty() && !(tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly);
            if (shows_text) {
                add_text(panel, b, b->font());
                const bool on_window = (tool && tool->autoRaise()) || (!qobject_cast<const QPushButton*>(b) && !tool);
                add_contrast(panel, b, on_window ? pair_contrast(b, b->foregroundRole(), QPalette::Window)
                                                 : pair_contrast(b, QPalette::ButtonText, QPalette::Button));
            }
        } else if (const auto* edit = qobject_cast<const QLineEdit*>(w)) {
            if (!edit->isReadOnly())
                target();
            add_text(panel, edit, edit->font());
            add_contrast(panel, edit, pair_contrast(edit, QPalette::Text, QPalette::Base));
        } else if (qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w)) {
            target();
            add_text(panel, w, w->font());
            add_contrast(panel, w, pair_contrast(w, QPalette::Text, QPalette::Base));
        } else if (const auto* bar = qobject_cast<const QScrollBar*>(w)) {
            if (bar->isEnabled())
                panel.targets.push_back({static_cast<double>(bar->orientation() == Qt::Vertical ? bar->width() : bar->height()),
                                         name_of(w) + (bar->orientation() == Qt::Vertical ? " (vertical)" : " (horizontal)")});
        } else if (qobject_cast<const QHeaderView*>(w)) {
            continue;   // measured with its list
        } else if (const auto* view = qobject_cast<const QAbstractItemView*>(w)) {
            measure_list(panel, view);
        } else if (qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w)) {
            add_text(panel, w, w->font());
            add_contrast(panel, w, pair_contrast(w, QPalette::Text, QPalette::Base));
        } else if (const auto* label = qobject_cast<const QLabel*>(w)) {
            if (label->text().trimmed().isEmpty())
                continue;   // a picture, or a line without text
            add_text(panel, label, label->font());
            add_contrast(panel, label, pair_contrast(label, label->foregroundRole(), label->backgroundRole()));
        } else if (const auto* box = qobject_cast<const QGroupBox*>(w)) {
            if (box->title().isEmpty())
                continue;
            add_text(panel, box, box->font());
            add_contrast(panel, box, pair_contrast(box, QPalette::WindowText, QPalette::Window));
        } else if (const auto* menu = qobject_cast<const QMenuBar*>(w)) {
            target();
            add_text(panel, menu, menu->font());
            add_contrast(panel, menu, pair_contrast(menu, QPalette::ButtonText, QPalette::Button));
        }
    }
    return panel;
}

inline std::string figure_text(const Figure& f, const char* unit, int decimals)
{
    char number[32];
    std::snprintf(number, sizeof number, "%.*f", decimals, f.value);
    return std::string(number) + unit + " (" + f.widget + ")";
}

// The window measured, its figures printed for the test log, and the rules checked;
// `except` lets named widgets off one rule each, for the reason given.
inline Panel expect_panel(const std::string& screen, const QWidget* window, const std::vector<Exception>& except = {})
{
    const Panel all = measure(window);
    Panel kept;
    struct Use {
        int count = 0;
        Figure least{1e9, ""};
        bool short_of_rule = false;
    };
    std::vector<Use> used(except.size());
    const auto keep = [&](const std::vector<Figure>& from, std::vector<Figure>& to, Rule rule, double least) {
        for (const Figure& f : from) {
            bool let_off = false;
            for (std::size_t i = 0; i < except.size() && !let_off; ++i) {
                if (except[i].rule != rule)
                    continue;
                for (const QWidget* w : window->findChildren<QWidget*>())
                    if (measured(w, window) && matches(w, except[i].widget) && f.widget.rfind(name_of(w), 0) == 0) {
                        let_off = true;
                        ++used[i].count;
                        used[i].short_of_rule = used[i].short_of_rule || f.value < least;
                        if (f.value < used[i].least.value)
                            used[i].least = f;
                        break;
                    }
            }
            if (!let_off)
                to.push_back(f);
        }
    };
    keep(all.targets, kept.targets, Rule::Target, kTarget);
    keep(all.texts, kept.texts, Rule::Text, kText);
    keep(all.contrasts, kept.contrasts, Rule::Contrast, kContrast);
    std::string excepted;
    for (std::size_t i = 0; i < except.size(); ++i) {
        const bool contrast = except[i].rule == Rule::Contrast;
        excepted += "; excepted " + std::to_string(used[i].count) + " x " + except[i].widget + ", least " +
                    figure_text(used[i].least, contrast ? "" : " px", contrast ? 2 : 0) + ": " + except[i].reason;
    }
    std::cout << "PANEL " << screen << ": target " << figure_text(kept.target(), " px", 0) << ", text "
              << figure_text(kept.text(), " px", 0) << ", contrast " << figure_text(kept.contrast(), "", 2)
              << excepted << std::endl;
    for (const Figure& f : kept.targets)
        EXPECT_GE(f.value, kTarget) << screen << ": target " << f.widget;
    for (const Figure& f : kept.texts)
        EXPECT_GE(f.value, kText) << screen << ": text " << f.widget;
    for (const Figure& f : kept.contrasts)
        EXPECT_GE(f.value, kContrast) << screen << ": contrast " << f.widget;
    for (std::size_t i = 0; i < except.size(); ++i)
        EXPECT_TRUE(used[i].short_of_rule) << screen << ": the exception for " << except[i].widget
                             << " matches no widget that falls short of the rule";
    return kept;
}

} // namespace panel
