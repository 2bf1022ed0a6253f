/*
 * Makes one button on the toolbar "oToolBar" through the screens' toolbar kit, recolours it from
 * the style set and gives it the caller's action.
 */
#include "ticketlists/toolbar_button.h"

#include "screens/push_button.h"

namespace ticketlists {

gui::Element& toolbar_button(gui::GetList& GetList, const osnovkax::StyleSet& style, const std::string& caption,
                             gui::Action action)
{
    gui::Element& b = screens::toolbar_button(GetList, "oToolBar", caption, {}, style.aCUR);
    screens::style_colors(b, style);
    b.action = std::move(action);
    return b;
}

} // namespace ticketlists
