#pragma once
// A flat toolbar button of the ticket lists in the style set's colours.
#include <string>

#include "platform/gui/element.h"
#include "platform/osnovkax/style.h"

namespace ticketlists {

// Appends a button of the toolbar "oToolBar" (screens::toolbar_button) in the toolbar's
// font, the style set's colours (screens::style_colors) and pointer aCUR, running `action`.
gui::Element& toolbar_button(gui::GetList& GetList, const osnovkax::StyleSet& style, const std::string& caption,
                             gui::Action action);

} // namespace ticketlists
