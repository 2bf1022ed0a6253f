#pragma once
// The change-mode panel of the main window: the two frames and the touch buttons of the
// shift date, crew group, shift number, machine and work order.
#include "mainwindow/window_layout.h"
#include "platform/gui/element.h"

namespace mainwindow {

// Appends the frames oBOX1 and oBOX2 at the running position and the thirteen buttons
// into oBOX1; leaves layout.xg on the work-order row (9).
void SHIFT_PANEL(gui::GetList& GetList, WindowLayout& layout);

} // namespace mainwindow
