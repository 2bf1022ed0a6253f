/*
 * Fills the main dialogs' style set with fixed colours, East European (238) fonts and pointers,
 * and records the table-view scheme in the process object while returning fixed black-on-white
 * colours.
 */
#include "platform/osnovkax/style.h"

#include "platform/osnovka/window.h"
#include "platform/osnovkax/process.h"

namespace osnovkax {

void I2018(StyleSet& style)
{
    style.co0 = gui::rgb(0, 70, 140);
    style.co1 = gui::rgb(255, 255, 255);
    style.co2 = gui::rgb(30, 60, 120);
    style.co3 = gui::rgb(255, 200, 0);
    style.co4 = gui::rgb(0, 120, 215);
    style.of1 = osnovka::FONT_CODEPAGE(16, "Archivo Narrow", 238, true);
    style.of2 = osnovka::FONT_CODEPAGE(20, "Consolas", 238, true);
    style.of3 = osnovka::FONT_CODEPAGE(16, "Consolas", 238, true);
    style.of4 = osnovka::FONT_CODEPAGE(8, "Helv", 238, false);
    style.aCUR = gui::Pointer::Hand;
    style.oCUR = gui::Pointer::Arrow;
}

gui::ColorPair BROWSER_COLOR(int scheme)
{
    // The scheme is only stored; the returned pair is the same for every scheme.
    proc().browser_colors = scheme;
    return gui::ColorPair{gui::rgb(0, 0, 0), gui::rgb(255, 255, 255)};
}

} // namespace osnovkax
