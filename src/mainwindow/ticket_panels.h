#pragma once
// The two information panels of the main window, its two mode buttons (ticket entry
// and change back) and the five ticket-kind buttons.
#include "mainwindow/window_layout.h"
#include "platform/gui/element.h"

namespace mainwindow {

// Appends the small panel and the ticket-entry row into oBOX1, the large panel and the
// change row into oBOX2, then the ticket-kind buttons beside the frames.
void TICKET_PANELS(gui::GetList& GetList, WindowLayout& layout);

// The change button: back to change mode (shown first), then the working list merged
// into the archive with a fresh count of attempts. The window stays open.
void PROMENI_SMENU_MASINU_NALOG(gui::GetList& GetList);

} // namespace mainwindow
