#pragma once
// The edits of the folder configuration: the default roots, the office root, the root
// of one production computer, and the two result messages of the latter.
#include <string>

#include "platform/gui/element.h"

namespace transfer {

// Asks (yes/no) and the administrator password of level 3, then writes the default roots
// ("\\<this computer>\KUPON", "\\R1\KUPON" .. "\\R10\KUPON"), rebuilds and tests the
// whole set, refreshes `GetList` when given, and shows the status text. A refusal
// writes nothing.
void R_DEFAULT(gui::GetList* GetList);
// Edits key office_folder (a cancelled entry writes nothing), reports the connection of
// the office-side folder of R1, rebuilds the whole set and refreshes `getlist`.
void OFFICE_FOLDER(gui::GetList& getlist);
// Edits key <rrr>_folder; an empty entry ends at once. Rebuilds and tests that one
// computer's production folder, reports it (C__PO / C__GR) and refreshes `getlist`.
void R_FOLDER(gui::GetList& getlist, const std::string& rrr);
// "connection made" / "connection not made" for a computer's production folder.
void C__PO(const std::string& r, const std::string& RR_folder);
void C__GR(const std::string& r, const std::string& RR_folder);

// The confirmation text of the defaults (35 lines joined by ";").
std::string default_roots_question();

} // namespace transfer
