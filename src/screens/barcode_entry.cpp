/*
 * Builds and runs a dialog with a prompt, one entry field and YES and NO buttons, and returns what
 * was typed or an empty string. The field is bound to the local `entry`. Each button's action
 * writes the local `result` and closes the dialog. Those actions capture `entry`, `result` and
 * `GetList` by reference, so they are valid only while this call's locals live.
 */
#include "screens/barcode_entry.h"

#include "platform/gui/dialog.h"
#include "platform/gui/element.h"
#include "platform/osnovka/window.h"
#include "platform/osnovkax/style.h"
#include "runtime/text.h"
#include "screens/push_button.h"

namespace screens {

std::string UPISI_BARCOD_13(const std::string& title, const std::string& prompt)
{
    osnovkax::StyleSet style;
    osnovkax::I2018(style);
    // Twenty-five blanks: the field edits this text in place through gui::link, and YES returns it
    // with any trailing blanks still in it.
    std::string entry = rt::SPACE(25);
    std::string result;
    gui::GetList GetList;

    gui::Element& label = gui::DC_GETTEMPLATE(GetList, gui::DCSAYGET);
    label.caption = prompt;
    label.font = style.of3;

    gui::Element& field = gui::DC_GETTEMPLATE(GetList, gui::DCGET);
    field.id = "BARKOD";
    field.row = 2;
    field.width = 32;
    field.height = 2;
    field.font = osnovka::FONT_CODEPAGE(20, "Consolas", 238, true);
    field.link = gui::link(entry);

    // "YES" hands over the entry, "NO" nothing; both close the dialog.
    const auto button = [&](const char* caption, double col, bool take) {
        gui::Element& b = push_button(GetList, caption, {5, col, 16, 3}, style.of1, style.aCUR);
        // `take` is copied because the outer lambda's parameter is gone once `button` returns. The
        // rest is captured by reference.
        b.action = [&, take] {
            result = take ? entry : std::string();
            gui::DC_READGUIEVENT(gui::DCGUI_EXIT, GetList);
        };
    };
    button("YES", 0, true);
    button("NO", 16, false);

    gui::DialogOptions options;
    options.title = title;
    options.focus = "BARKOD";
    gui::DC_READGUI(GetList, options);
    return result;
}

} // namespace screens
