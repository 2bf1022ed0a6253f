#pragma once
// How elements look in Qt: fonts with their stand-ins, palette colours, captions and
// the size of a text cell.
#include <QColor>
#include <QFont>
#include <QString>

#include "platform/gui/element.h"

namespace gui_qt {

// The font, or a stand-in where the face is not installed (Consolas: DejaVu Sans
// Mono, Verdana and Helv: DejaVu Sans, Archivo Narrow: DejaVu Sans Condensed); an
// empty font gives `fallback`; never smaller than the touch screens' readable size
// (kReadablePixels), so a small font of a screen grows to it.
QFont qt_font(const gui::Font& font, const QFont& fallback);
// The same font at the size given: the measure of a dialog's text cells, which stay
// as the screen laid them out.
QFont qt_font_as_given(const gui::Font& font, const QFont& fallback);
// A caption as shown: ";" starts a new line; in a symbol font without the font
// installed, the glyph letters become Unicode symbols ("4" right, "3" left triangle).
QString qt_caption(const std::string& caption, const gui::Font& font);
// Palette numbers (1 to 15) and RGB values; 0 (the background) and kNoColor: invalid.
QColor qt_color(gui::Color color);
QString css_color(gui::Color color);   // "" when invalid
// The style sheet declarations ("color:…;background-color:…;") of the colours a
// pair gives, made readable (readable_pair) where it gives both, or where it gives a
// text colour and `behind` is the background it is drawn on; "" when it gives neither.
QString css_colors(const gui::ColorPair& colors, const QColor& behind = QColor());
// The contrast ratio of two colours, 1 to 21 (relative luminance as the accessibility
// guidelines define it).
double contrast(const QColor& a, const QColor& b);
// The contrast a text needs against its background to read at arm's length.
constexpr double kReadableContrast = 4.5;
// A text colour and its background as shown. Where they are closer than
// kReadableContrast, the darker of the two is made darker (hue and saturation kept)
// until they read; where even black does not do, the lighter one is made lighter too.
struct Shown {
    QColor fg;
    QColor bg;
};
Shown readable_pair(const QColor& fg, const QColor& bg);
// The caption colour of a disabled element: its own caption colour (as readable_pair
// shows it) moved towards its background, but no further than kReadableContrast, so a
// disabled caption looks fainter and still reads (grey when either is not given, dark
// enough to read on the pair's background or else on `behind`, the platform's button).
QString disabled_caption_color(const gui::ColorPair& colors, const QColor& behind = QColor());

// The style sheet of a menu bar and its drop-down menus: the bar's colours, its chosen
// entry, the chosen item of a drop-down menu (white text where the pair gives none), and
// entries and items tall enough for a finger.
QString menu_style_sheet(const gui::ColorPair& bar, const gui::ColorPair& chosen_entry,
                         const gui::ColorPair& chosen_item);

struct Cell {
    double width = 7;
    double height = 20;
};
Cell cell_of(const QFont& dialog_font);

} // namespace gui_qt
