#pragma once
// What the transfer program's screens share: a push button placed in text cells, and the
// run of a dialog that becomes the application's window once it exists.
#include <string>

#include "platform/gui/dialog.h"
#include "platform/gui/element.h"

namespace transfer {

// The rows of buttons of the folder and transfer windows, in text cells of their
// 11-point font: high enough for a finger (45 px and more) and a little apart.
constexpr double kRowHeight = 2.1;
constexpr double kRowPitch = 2.3;

// Appends a push button at row, column, of width x height text cells.
gui::Element& push_button(gui::GetList& GetList, double row, double col, double width, double height,
                          const gui::Font& font, gui::Pointer pointer);

// Runs the dialog of GetList with the options (their window and after-creation action
// are this function's: the new window becomes the application's window, then `created`
// runs), and empties the list when it has closed.
void run_window(gui::GetList& GetList, gui::DialogOptions options, const gui::Action& created = {});

} // namespace transfer
