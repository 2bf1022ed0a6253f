/*
 * Asks the operator for a barcode in a dialog with one linked text field and YES and NO buttons,
 * and returns the chosen text. Each button's action writes the shared result and then sends the
 * exit event, so DC_READGUI returns after either one. An ending that runs neither action leaves
 * the result empty.
 */
#include "app/barcode_entry.h"

#include "platform/gui/dialog.h"
#include "platform/gui/element.h"
#include "platform/osnovka/window.h"
#include "platform/osnovkax/style.h"
#include "runtime/text.h"

namespace app {

std::string UPISI_BARCOD_13(const std::string& title, const std::string& prompt)
{
    osnovkax::StyleSet style;
    osnovkax::I2018(style);
    // The linked buffer is 25 spaces wide, and YES copies it as it stands. The result therefore
    // keeps its trailing blanks, and it is neither trimmed nor checked for thirteen digits here.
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

    gui::Element& yes = gui::DC_GETTEMPLATE(GetList, gui::DCPUSHBUTTONXP);
    yes.caption = std::string("YES");
    yes.row = 5;
    yes.width = 16;
    yes.height = 3;
    yes.font = style.of1;
    yes.pointer = style.aCUR;
    // The lambdas hold references to locals, which is sound only because DC_READGUI runs them
    // before this function returns.
    yes.action = [&] {
        result = entry;
        gui::DC_READGUIEVENT(gui::DCGUI_EXIT, GetList);
    };

    gui::Element& no = gui::DC_GETTEMPLATE(GetList, gui::DCPUSHBUTTONXP);
    no.caption = std::string("NO");
    no.row = 5;
    no.col = 16;
    no.width = 16;
    no.height = 3;
    no.font = style.of1;
    no.pointer = style.aCUR;
    no.action = [&] {
        result.clear();
        gui::DC_READGUIEVENT(gui::DCGUI_EXIT, GetList);
    };

    gui::DialogOptions options;
    options.title = title;
    options.focus = "BARKOD";
    gui::DC_READGUI(GetList, options);
    return result;
}

} // namespace app
