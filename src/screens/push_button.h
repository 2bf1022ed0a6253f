#pragma once
// The buttons every screen is built from: a push button placed in text cells of its
// dialog's font, a button of a toolbar, and the style set's button colours. A screen adds
// only its own looks (colours, flat or raised, keypad rows), its id and its action.
#include <string>

#include "platform/gui/element.h"
#include "platform/osnovkax/style.h"

namespace screens {

// Where a button stands and how large it is, in text cells of its dialog's font.
struct Place {
    double row = 0;
    double col = 0;
    double width = 0;
    double height = 0;
};

// The two push buttons of the pack: the large one of the main program's screens, flat
// unless the screen raises it (DCPUSHBUTTONXP), and the plain one of the transfer
// program's (DCPUSHBUTTON).
enum class ButtonKind { Large, Plain };

// Appends a push button of `kind` with its caption at `place`, in `font` (empty: the
// dialog's) and with `pointer`.
gui::Element& push_button(gui::GetList& list, gui::Dyn<std::string> caption, const Place& place, const gui::Font& font,
                          gui::Pointer pointer, ButtonKind kind = ButtonKind::Large);

// Appends a button of the toolbar `parent` with its caption, in `font` (empty: the
// toolbar's) and with `pointer`: the flat one (DCADDBUTTONXP) of the main program's
// screens, or the plain one (DCADDBUTTON) of the side programs'. It takes the toolbar's
// button size unless the screen sets its own.
gui::Element& toolbar_button(gui::GetList& list, const std::string& parent, gui::Dyn<std::string> caption,
                             const gui::Font& font, gui::Pointer pointer, ButtonKind kind = ButtonKind::Large);

// The style set's colours of a flat button: co1 on co0, co3 on co4 under the pointer.
void style_colors(gui::Element& e, const osnovkax::StyleSet& style);

} // namespace screens
