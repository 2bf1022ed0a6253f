#pragma once
// The main window's menu bar: the data-mode entry, FIRMA, PODACI, REGISTRI, PREGLEDI,
// "* ADMINISTRATOR", HELP, KRAJ and the computer caption.
#include <string>

#include "platform/gui/dialog.h"
#include "platform/gui/element.h"

namespace mainwindow {

// The help document that "Knjiga programa" opens: KUPON1.PDF in the program folder.
std::string HELP_DOCUMENT();

// "Knjiga programa": opens the help document with the system's program for it; a
// missing document is reported.
void KNJIGA_PROGRAMA();

// Appends the bar, its entries and items to the window's element list. oDlg receives
// the main dialog window once it exists (the full-screen item places it again).
void MENU_BAR(gui::GetList& GetList, const gui::Window& oDlg);

} // namespace mainwindow
