// The buttons every screen is built from.
#include "screens/push_button.h"

namespace screens {

// The element is picked by `kind`, placed from `place` and given the caption, font and pointer. It
// is returned as a reference so the caller can go on setting it (id, colours, action), as
// window_kit's push_button does.
gui::Element& push_button(gui::GetList& list, gui::Dyn<std::string> caption, const Place& place, const gui::Font& font,
                          gui::Pointer pointer, ButtonKind kind)
{
    gui::Element& e = gui::DC_GETTEMPLATE(list, kind == ButtonKind::Large ? gui::DCPUSHBUTTONXP : gui::DCPUSHBUTTON);
    e.caption = std::move(caption);
    e.row = place.row;
    e.col = place.col;
    e.width = place.width;
    e.height = place.height;
    e.font = font;
    e.pointer = pointer;
    return e;
}

// No row, column or size is set here. The button keeps the template's placement and hangs on the
// toolbar named by `parent`. The caller may set its size afterwards, as window_kit's button()
// does.
gui::Element& toolbar_button(gui::GetList& list, const std::string& parent, gui::Dyn<std::string> caption,
                             const gui::Font& font, gui::Pointer pointer, ButtonKind kind)
{
    gui::Element& e = gui::DC_GETTEMPLATE(list, kind == ButtonKind::Large ? gui::DCADDBUTTONXP : gui::DCADDBUTTON);
    e.parent = parent;
    e.caption = std::move(caption);
    e.font = font;
    e.pointer = pointer;
    return e;
}

void style_colors(gui::Element& e, const osnovkax::StyleSet& style)
{
    // The plain pair is co1 on co0, and the highlight pair is co3 on co4.
    e.colors = gui::ColorPair{style.co1, style.co0};
    e.highlight = gui::ColorPair{style.co3, style.co4};
}

} // namespace screens
