/*
 * Builds a modal table view over the current work area's table, one column per field reading its
 * value live through the table's alias, with an Esc hotkey that ends the dialog.
 */
#include "app/quick_browse.h"

#include <string>

#include "platform/gui/dialog.h"
#include "platform/gui/element.h"
#include "platform/gui/keys.h"
#include "runtime/error.h"
#include "runtime/workarea.h"

namespace app {

std::uint32_t APPBROWSER_()
{
    // Restores the caller's work area when the function returns or throws.
    rt::AreaKeeper keep;
    const std::string alias = rt::ALIAS();
    if (alias.empty())
        throw rt::Error("Nema otvorene tabele u tekućem radnom području", "", "APPBROWSER_");
    rt::DBGOTOP();

    gui::GetList GetList;
    gui::Element& view = gui::DC_GETTEMPLATE(GetList, gui::DCBROWSE);
    view.id = "oBrowse";
    view.workarea = alias;
    view.font = gui::Font("12.Consolas Bold");
    for (int i = 1; i <= rt::FCOUNT(); ++i) {
        const std::string name = rt::FIELDNAME(i);
        gui::Element& column = gui::DC_GETTEMPLATE(GetList, gui::DCBROWSECOL);
        column.parent = "oBrowse";
        column.caption = name;
        // Alias and name are captured by value because the column reads them after this loop
        // iteration has ended.
        column.link.get = [alias, name] { return rt::FIELDGET(alias, name); };
    }
    gui::Element& esc = gui::DC_GETTEMPLATE(GetList, gui::DCHOTKEY);
    esc.key = gui::K_ESC;
    esc.action = [&GetList] { gui::DC_READGUIEVENT(gui::DCGUI_EXIT, GetList); };

    gui::DialogOptions options;
    options.title = "(Esc) EXIT";
    options.font = gui::Font("12.Consolas Bold");
    gui::DC_READGUI(GetList, options);

    // Selects the browsed table again so that RECNO reports its record.
    rt::SELECT(alias);
    return rt::RECNO();
}

} // namespace app
