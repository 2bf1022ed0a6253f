#pragma once
// Services of the base libraries that the transfer program's menu bar calls: the printer
// setting, the full-screen switch of a window, the general help and the user-rights check.
#include <string>

#include "platform/gui/element.h"

namespace osnovka {

// Asks for the printer that prints the data and stores it under [SISTEM] stampac of
// OSNOVKA.INI (empty: the system's default printer). false when cancelled or not stored.
bool CFG_PRINTER_CHECKBOX();

// Switches the current dialog window between full screen (the whole desktop of the
// terminal, [SISTEM] ekran "width,height", 1366,768 when not set) and the size it had
// before. The first and third arguments of the callers are not used.
void FULLSCREENMENU(const std::string& unused, gui::GetList& GetList, const std::string& unused2 = "");

// The general help of the programs: the document "GENERALNI_HELP.PDF" of the program
// folder, opened with the program associated with it; an error box when it is missing.
// The kind argument of the callers ("exe") is not used.
void GENERALNI_HELP(const std::string& kind = "exe");

// Opens a help document of the program folder with the program associated with it
// (open_document); an error box "Nema fajla:" when it is missing.
void open_help_document(const std::string& name);

// Hands a document of the program folder (a path text, as gui::DC_SPAWNURL takes it) to the
// desktop's opener, only when it counts as a file the programs may open for this user
// (check_document: root's or this user's own, only its owner may write it); one that does not
// is not opened, and the STOP box "Ne mogu da otvorim:" names it, its owner and the command
// that removes it. A missing one is told by the opener's own box.
void open_document(const std::string& target);

// The user-rights check of a level: a level that takes an administrator password (3, 5,
// 6) asks for it; the lower levels are the rights of every user of the program. true
// lets the operation go on.
bool OVLASCENJA(int level);

} // namespace osnovka
