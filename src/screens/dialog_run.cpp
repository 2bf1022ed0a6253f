// The run of a screen's dialog.
#include "screens/dialog_run.h"

#include "platform/osnovka/window.h"

namespace screens {

gui::Action as_app_window(gui::Action created)
{
    // `created` is moved into the closure, so the action owns it. SETAPPWINDOW runs first, so
    // `created` already finds the new window set as the application's.
    return [created = std::move(created)] {
        osnovka::SETAPPWINDOW(gui::current_window());
        if (created)
            created();
    };
}

void run_dialog(gui::GetList& GetList, gui::DialogOptions options, gui::Action created)
{
    options.on_created = as_app_window(std::move(created));
    gui::DC_READGUI(GetList, options);
    GetList.clear();
}

} // namespace screens
