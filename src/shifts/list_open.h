#pragma once
// Opening a shift-machine list: looked up in the year archive KUPON2.DBF (created there
// with its nine obligatory tickets when missing), copied into the working list
// KUPON1.DBF, and the working context loaded from it.
#include <string>

#include "platform/gui/element.h"

namespace shifts {

// ll true: asks before an existing list is reopened (archive below a full year) and
// before a new one is created; false: opens an existing list without asking and never
// creates one. true when the list is in the working list and the context loaded.
bool START_LISTE_KUPON(bool ll = true);

// The ticket-entry button: ticket-entry mode on when the list opened.
void KUPON_BUTTON(gui::GetList& GetList);

// Replaces the working list by the archive's tickets of list UUIDSMENE. Tickets still in
// the working list are merged into the archive first; when that fails the working list
// is kept and nothing is opened. true when done.
bool KUPON2_TO_KUPON1(const std::string& UUIDSMENE);

// Appends a new list of the nine obligatory tickets for the working context to the
// archive and returns its UUID; when the archive (opened exclusive) already holds the
// list, its UUID without adding anything; "" when the archive cannot be used.
std::string NEW_TO_KUPON2();

// Loads the working context from the first ticket of the working list; false after the
// table-not-available notice (the context as it was) when the working list is refused.
bool KUPON1_KONFIGURACIONE_VARIJABLE();

// The UUID of the archive's list of the context's shift and machine; "" when none.
std::string KONTROLA_SMENE_U_KUPON2_ARHIVI();

// The number of records of the working list; 0 when it does not exist; -1 after the
// table-not-available notice when it cannot be opened.
long working_list_count();

} // namespace shifts
