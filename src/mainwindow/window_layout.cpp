#include "app/process.h"
#include "mainwindow/window_layout.h"

namespace mainwindow {

gui::Element& touch_button(gui::GetList& list, const app::ProgramStyle& style)
{
    gui::Element& e = gui::DC_GETTEMPLATE(list, gui::DCPUSHBUTTONXP);
    e.flat = true;
    e.highlight = {style.base.co3, style.base.co4};
    e.pointer = style.base.aCUR;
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
