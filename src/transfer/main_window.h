#pragma once
// The transfer program's main window "KUPON1 prenos podataka": the configuration, send
// and receive buttons, the help text, the installation scheme and the end.
#include <optional>
#include <string>

#include "platform/gui/element.h"

namespace transfer {

// Builds the process state (settings file path, style set, folder set with its tests,
// start parameters) and runs the window. Returns true when the program is to start
// again (RESTART, which nothing sets).
bool GLAVNI_MENI(const std::optional<std::string>& OBJEKTI__IZMENA = std::nullopt,
                 const std::optional<std::string>& OBJEKTI__TIP = std::nullopt);

// Focus handlers of the buttons: the bold and the plain font of a focused button.
void Got(gui::GetList& GetList, const std::string& o);
void Los(gui::GetList& GetList, const std::string& o);
// The start check: nothing while XRADI is true, as it always is here.
void proveristart(bool XRADI);

// Operations reached only from the menu bar; they do nothing.
void REKONSTRUKCIJA_PODATAKA();
void ODRZAVANJE_PODATAKA();
void ARHIVIRANJE_PODATAKA();
void WEB_HELP();

} // namespace transfer
