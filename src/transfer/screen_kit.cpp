/*
 * Builds push buttons from a template placed in text cells, and runs a dialog whose window is made
 * the application's window once it is created.
 */
#include "transfer/screen_kit.h"

#include "platform/osnovka/window.h"

namespace transfer {

gui::Element& push_button(gui::GetList& GetList, double row, double col, double width, double height,
                          const gui::Font& font, gui::Pointer pointer)
{
    gui::Element& e = gui::DC_GETTEMPLATE(GetList, gui::DCPUSHBUTTON);
    e.row = row;
    e.col = col;
    e.width = width;
    e.height = height;
    e.font = font;
    e.pointer = pointer;
    return e;
}

void run_window(gui::GetList& GetList, gui::DialogOptions options, const gui::Action& created)
{
    gui::Window oDlg;
    options.window = &oDlg;
    options.on_created = [&oDlg, &created] {
        // The window is made the application's before the caller's action runs, so that action
        // already finds it in place.
        osnovka::SETAPPWINDOW(oDlg);
        if (created)
            created();
    };
    gui::DC_READGUI(GetList, options);
    GetList.clear();
}

} // namespace transfer
