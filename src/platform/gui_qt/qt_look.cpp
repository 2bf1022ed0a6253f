// Fonts with stand-ins, palette colours, captions and text cells.
#include "platform/gui_qt/qt_look.h"

#include <QFontDatabase>
#include <QFontMetrics>

#include <algorithm>
#include <cmath>

#include "platform/gui_qt/qt_touch.h"

namespace gui_qt {

namespace {

// A stand-in face and the size factor that gives it about the width of the face it
// stands in for (DejaVu Sans Mono is wider than Consolas, DejaVu Sans Condensed than
// Archivo Narrow), so texts laid out in text cells still fit.
struct StandIn {
    const char* face;
    const char* replacement;
    double scale;
};

const StandIn kStandIns[] = {
    {"consolas", "DejaVu Sans Mono", 0.91},
    {"verdana", "DejaVu Sans", 1.0},
    {"helv", "DejaVu Sans", 1.0},
    {"archivo narrow", "DejaVu Sans Condensed", 0.85},
    {"marlett", "DejaVu Sans", 1.0},
};

// Compares the face name with "Marlett" case-insensitively.
bool is_symbol_face(const std::string& face)
{
    return QString::fromStdString(face).compare("Marlett", Qt::CaseInsensitive) == 0;
}

// An installed family stands in for itself at scale 1. A listed face matches case-insensitively.
// Any other face falls back to DejaVu Sans at scale 1. In the first and last cases the result
// points into `face`'s buffer, so it must not outlive `face`.
StandIn stand_in_for(const std::string& face)
{
    QString f = QString::fromStdString(face);
    if (QFontDatabase::hasFamily(f))
        return {face.c_str(), face.c_str(), 1.0};
    for (const StandIn& s : kStandIns)
        if (f.compare(s.face, Qt::CaseInsensitive) == 0)
            return s;
    return {face.c_str(), "DejaVu Sans", 1.0};
}

// The standard sixteen colours; 0 is the window's background.
const QColor kPalette[16] = {
    QColor(),            QColor(0, 0, 255),   QColor(255, 0, 0),   QColor(255, 0, 255),
    QColor(0, 255, 0),   QColor(0, 255, 255), QColor(255, 255, 0), QColor(0, 0, 0),
    QColor(128, 128, 128), QColor(0, 0, 128), QColor(128, 0, 0),   QColor(128, 0, 128),
    QColor(0, 128, 0),   QColor(0, 128, 128), QColor(128, 128, 0), QColor(192, 192, 192),
};

} // namespace

QFont qt_font(const gui::Font& font, const QFont& fallback)
{
    return readable(qt_font_as_given(font, fallback));
}

QFont qt_font_as_given(const gui::Font& font, const QFont& fallback)
{
    if (font.empty())
        return fallback;
    StandIn stand_in = stand_in_for(font.face);
    QFont f(QString::fromUtf8(stand_in.replacement));
    double size = font.size > 0 ? font.size : fallback.pointSizeF();
    f.setPointSizeF(size * stand_in.scale);
    f.setBold(font.bold);
    // Only the exact spelling "Consolas" gets the monospace hint, unlike the case-insensitive
    // lookup in stand_in_for.
    if (font.face == "Consolas")
        f.setStyleHint(QFont::Monospace);
    return f;
}

QString qt_caption(const std::string& caption, const gui::Font& font)
{
    QString text = QString::fromStdString(caption);
    // Characters are swapped for Unicode symbols only when the caption asks for Marlett and that
    // face is missing. With the face installed, they stay as they are for it to draw.
    if (is_symbol_face(font.face) && !QFontDatabase::hasFamily("Marlett")) {
        QString out;
        for (QChar c : text) {
            switch (c.unicode()) {
            case '3': out += QChar(0x25C0); break;   // left-pointing triangle
            case '4': out += QChar(0x25B6); break;   // right-pointing triangle
            case '5': out += QChar(0x25B2); break;   // up
            case '6':
            case 'u': out += QChar(0x25BC); break;   // down
            case 'r': out += QChar(0x2715); break;   // a cross
            case 'a': out += QChar(0x2714); break;   // a check mark
            default: out += c;
            }
        }
        text = out;
    }
    // Semicolons become line breaks in every caption, after any symbol swap.
    text.replace(';', '\n');
    return text;
}

QColor qt_color(gui::Color color)
{
    // Invalid colours (no colour, negative, or an index of 16 or more that is not RGB) come back
    // as an invalid QColor. Callers treat that as "leave it to the style".
    if (color == gui::kNoColor || color < 0)
        return QColor();
    // The packed value holds red in its low byte, then green, then blue.
    if (gui::is_rgb(color))
        return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                      static_cast<int>((color >> 16) & 0xFF));
    if (color < 16)
        return kPalette[color];
    return QColor();
}

QString css_color(gui::Color color)
{
    QColor c = qt_color(color);
    return c.isValid() ? c.name() : QString();
}

// Only colours the pair gives are written. When the pair gives no background, the foreground is
// still made readable against `behind`, but `behind` itself is never written into the style.
QString css_colors(const gui::ColorPair& colors, const QColor& behind)
{
    QColor fg = qt_color(colors.fg), bg = qt_color(colors.bg);
    const QColor under = bg.isValid() ? bg : behind;
    if (fg.isValid() && under.isValid()) {
        const Shown shown = readable_pair(fg, under);
        fg = shown.fg;
        if (bg.isValid())
            bg = shown.bg;
    }
    return (fg.isValid() ? "color:" + fg.name() + ";" : QString()) +
           (bg.isValid() ? "background-color:" + bg.name() + ";" : QString());
}

double contrast(const QColor& a, const QColor& b)
{
    auto luminance = [](const QColor& c) {
        auto channel = [](int v) {
            double x = v / 255.0;
            return x <= 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
    };
    double la = luminance(a), lb = luminance(b);
    // A ratio of relative luminances with 0.05 added to each side. It runs from 1, for equal
    // colours, to 21, for black against white.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Shown readable_pair(const QColor& fg, const QColor& bg)
{
    Shown shown{fg, bg};
    // Invalid colours, or a pair already at kReadableContrast, come back untouched.
    if (!fg.isValid() || !bg.isValid() || contrast(fg, bg) >= kReadableContrast)
        return shown;
    // Which one is darker: the one nearer to black.
    const bool text_darker = contrast(fg, Qt::black) < contrast(bg, Qt::black);
    QColor& dark = text_darker ? shown.fg : shown.bg;
    QColor& light = text_darker ? shown.bg : shown.fg;
    const auto step = [](QColor& c, int delta) {
        const QColor hsl = c.toHsl();
        c = QColor::fromHsl(hsl.hslHue(), hsl.hslSaturation(), std::clamp(hsl.lightness() + delta, 0, 255));
    };
    // First the darker colour is darkened one lightness step at a time, down to black. Only if
    // that is not enough is the lighter one lightened, up to white. Hue and saturation are kept
    // throughout.
    while (contrast(shown.fg, shown.bg) < kReadableContrast && dark.toHsl().lightness() > 0)
        step(dark, -1);
    while (contrast(shown.fg, shown.bg) < kReadableContrast && light.toHsl().lightness() < 255)
        step(light, 1);
    return shown;
}

QString disabled_caption_color(const gui::ColorPair& colors, const QColor& behind)
{
    QColor fg = qt_color(colors.fg), bg = qt_color(colors.bg);
    // Without both colours, the caption uses a fixed grey. That grey is made readable against the
    // background it sits on, when one is known.
    if (!fg.isValid() || !bg.isValid()) {
        // Grey, darkened where the background the button is painted on needs it.
        const QColor grey(0x76, 0x76, 0x76);
        const QColor back = bg.isValid() ? bg : behind;
        return back.isValid() ? readable_pair(grey, back).fg.name() : grey.name();
    }
    const Shown shown = readable_pair(fg, bg);
    fg = shown.fg;
    bg = shown.bg;
    // Faded halfway when that still reads; less where the colours are close already.
    const double floor = std::min(kReadableContrast, contrast(fg, bg));
    // Tries mixing the foreground toward the background by 50%, 45%, down to 5%, and keeps the
    // first mix that meets the floor. At 50%, black on white gives channel 0 + 255*50/100 = 127.
    // If no mix qualifies, the unfaded foreground is returned.
    for (int percent = 50; percent > 0; percent -= 5) {
        auto mix = [percent](int f, int b) { return f + (b - f) * percent / 100; };
        QColor faded(mix(fg.red(), bg.red()), mix(fg.green(), bg.green()), mix(fg.blue(), bg.blue()));
        if (contrast(faded, bg) >= floor)
            return faded.name();
    }
    return fg.name();
}

QString menu_style_sheet(const gui::ColorPair& bar, const gui::ColorPair& chosen_entry,
                         const gui::ColorPair& chosen_item)
{
    // The chosen item's text is white where the pair gives none.
    const gui::ColorPair item{chosen_item.fg == gui::kNoColor ? gui::rgb(255, 255, 255) : chosen_item.fg,
                              chosen_item.bg};
    // The chosen item's colours are checked against white, the menus' own background.
    const QString item_colors = css_colors(item, QColor(Qt::white));
    return "QMenuBar{" + css_colors(bar) + "}"
           + "QMenuBar::item{padding:14px 16px;}"   // 45 px high with letters of 14 px or more
           + "QMenuBar::item:selected{" + css_colors(chosen_entry) + "}"
           + "QMenuBar::item:disabled{color:#767676;}"
           + "QMenu{background-color:#ffffff;color:#000000;border:1px solid #767676;}"
           + "QMenu::item{padding:14px 32px 14px 20px;}"
           + "QMenu::item:selected{" + item_colors + "}"
           + "QMenu::item:disabled{color:#767676;}"
           + "QMenu::separator{height:2px;background:#767676;margin:6px 10px;}";
}

// A text cell is one average character wide plus 1 pixel, and one line high plus 8. An average
// width of 7 and a height of 16 give an 8 by 24 cell.
Cell cell_of(const QFont& dialog_font)
{
    QFontMetrics fm(dialog_font);
    Cell cell;
    cell.width = fm.averageCharWidth() + 1.0;
    cell.height = fm.height() + 8.0;
    return cell;
}

} // namespace gui_qt
