#pragma once
// The style set of the main dialogs and the colours of table views.
#include "platform/gui/element.h"

namespace osnovkax {

// Colours co0..co4, fonts of1..of4 and mouse pointers aCUR (buttons), oCUR (the rest).
struct StyleSet {
    gui::Color co0 = gui::kNoColor;
    gui::Color co1 = gui::kNoColor;
    gui::Color co2 = gui::kNoColor;
    gui::Color co3 = gui::kNoColor;
    gui::Color co4 = gui::kNoColor;
    gui::Font of1;
    gui::Font of2;
    gui::Font of3;
    gui::Font of4;
    gui::Pointer aCUR = gui::Pointer::Default;
    gui::Pointer oCUR = gui::Pointer::Default;
};

// Fills all eleven members: co0 background, co1 button text, co2 background of a marked
// button (under co1 text), co3/co4 highlight colours; of1 buttons, of2/of3 data, of4
// status line; a hand over buttons, an arrow elsewhere.
void I2018(StyleSet& style);

// The colours (text, background) of the next table view; the scheme number of the
// callers (30 or none) is remembered.
gui::ColorPair BROWSER_COLOR(int scheme = 0);

} // namespace osnovkax
