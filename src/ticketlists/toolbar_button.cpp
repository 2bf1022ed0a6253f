#include "ticketlists/toolbar_button.h"

namespace ticketlists {

gui::Element& toolbar_button(gui::GetList& GetList, const osnovkax::StyleSet& style, const std::string& caption,
                             gui::Action action)
{
    gui::Element& b = gui::DC_GETTEMPLATE(GetList, gui::DCADDBUTTONXP);
    b.parent = "oToolBar";
    b.caption = caption;
    b.colors = gui::ColorPair{style.co1, style.co0};
    b.highlight = gui::ColorPair{style.co3, style.co4};
    b.flat = true;
    b.pointer = style.aCUR;
    b.action = std::move(action);
    return b;
}

} // namespace ticketlists
