/*
 * Builds the two element kinds that the main window's builders share. touch_button wraps
 * screens::push_button with the style's aCUR and the co3/co4 highlight. panel_line takes a
 * DCSAYGET template, places it inside a frame and returns it for the caller to fill.
 */
#include "app/process.h"
#include "mainwindow/window_layout.h"

namespace mainwindow {

gui::Element& touch_button(gui::GetList& list, const app::ProgramStyle& style, gui::Dyn<std::string> caption,
                           const screens::Place& place, const gui::Font& font)
{
    gui::Element& e = screens::push_button(list, std::move(caption), place, font, style.base.aCUR);
    e.highlight = {style.base.co3, style.base.co4};
    return e;
}

gui::Element& panel_line(gui::GetList& list, const std::string& parent, double row, double col)
{
    gui::Element& e = gui::DC_GETTEMPLATE(list, gui::DCSAYGET);
    e.parent = parent;
    e.row = row;
    e.col = col;
    e.width = 0;
    return e;
}

} // namespace mainwindow
