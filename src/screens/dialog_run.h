#pragma once
// The run of a screen's dialog: the new window becomes the application's window (the one
// the base library's boxes and notices stand over) before anything else happens in it.
#include "platform/gui/dialog.h"
#include "platform/gui/element.h"

namespace screens {

// The after-creation action of a screen's dialog: the window that now exists becomes the
// application's window, then `created` runs (when set).
gui::Action as_app_window(gui::Action created = {});

// Runs the dialog of GetList with the options, their after-creation action being
// as_app_window(created), and empties the list when it has closed.
void run_dialog(gui::GetList& GetList, gui::DialogOptions options, gui::Action created = {});

} // namespace screens
