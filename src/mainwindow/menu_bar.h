#pragma once
// The main window's menu bar: the data-mode entry, FIRMA, PODACI, REGISTRI, PREGLEDI,
// "* ADMINISTRATOR", HELP, KRAJ and the computer caption.
#include "platform/gui/dialog.h"
#include "platform/gui/element.h"

namespace mainwindow {

// The help document that "Knjiga programa" opens: program folder + "\KUPON1.PDF".
std::string HELP_DOCUMENT();

// Appends the bar, its entries and items to the window's element list. oDlg receives
// the main dialog window once it exists (the full-screen item places it again).
void MENU_BAR(gui::GetList& GetList, const gui::Window& oDlg);

} // namespace mainwindow
