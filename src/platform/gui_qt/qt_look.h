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
// empty font gives `fallback`.
QFont qt_font(const gui::Font& font, const QFont& fallback);
// A caption as shown: ";" starts a new line; in a symbol font without the font
// installed, the glyph letters become Unicode symbols ("4" right, "3" left triangle).
QString qt_caption(const std::string& caption, const gui::Font& font);
// Palette numbers (1 to 15) and RGB values; 0 (the background) and kNoColor: invalid.
QColor qt_color(gui::Color color);
QString css_color(gui::Color color);   // "" when invalid
// The style sheet declarations ("color:…;background-color:…;") of the colours a
// pair gives; "" when it gives neither.
QString css_colors(const gui::ColorPair& colors);
// The caption colour of a disabled element: its own caption colour halfway towards
// its background (grey when either is not given).
QString disabled_caption_color(const gui::ColorPair& colors);

struct Cell {
    double width = 7;
    double height = 20;
};
Cell cell_of(const QFont& dialog_font);

} // namespace gui_qt
