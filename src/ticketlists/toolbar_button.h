#pragma once
// A flat toolbar button of the ticket lists in the style set's colours.
#include <string>

#include "platform/gui/element.h"
#include "platform/osnovkax/style.h"

namespace ticketlists {

// Appends a DCADDBUTTONXP on the toolbar "oToolBar": co1 on co0, highlight co3/co4,
// pointer aCUR.
gui::Element& toolbar_button(gui::GetList& GetList, const osnovkax::StyleSet& style, const std::string& caption,
                             gui::Action action);

} // namespace ticketlists
