#pragma once
// Opening a shift-machine list: looked up in the year archive KUPON2.DBF (created there
// with its nine obligatory tickets when missing), copied into the working list
// KUPON1.DBF, and the working context loaded from it. Several programs on a data folder
// share the working list, each working on its own list there: the look-up, the copy, the
// context read and the program's registration as a user of the working list
// (app/list_users.h) are done under the folder's work lock, and a copy never takes or
// replaces what another program works on. What that work tells is shown once the lock is
// let go (app/boxes_after_lock.h); a table held by another program for a moment is waited for
// with the lock let go, and the work begun again from the look-up (under_work_lock).
#include <functional>
#include <optional>
#include <string>

#include "app/process.h"
#include "platform/gui/element.h"
#include "runtime/date.h"

namespace shifts {

// ll true: asks before an existing list is reopened (archive below a full year) and
// before a new one is created; false: opens an existing list without asking and never
// creates one. true when the list is in the working list, the context loaded and this
// program registered on it. A context without a shift number or start date opens and
// writes nothing: false, with a box that says what to choose when ll.
bool START_LISTE_KUPON(bool ll = true);

// How START_LISTE_KUPON ended.
enum class ListStart {
    Opened,         // the list is in the working list, the context loaded, this program registered
    NotInArchive,   // the archive holds no list of the context's shift and machine (ll false)
    NoShift,        // the context names no shift: nothing looked up
    Declined,       // the operator answered no
    Failed,         // after the box that said why (a refused table or index, a failed write or registration)
};
// START_LISTE_KUPON, telling how it ended: only NotInArchive says the shift is truly absent.
ListStart open_shift_list(bool ll = true);

// The ticket-entry button: ticket-entry mode on when the list opened.
void KUPON_BUTTON(gui::GetList& GetList);

// Puts the archive's tickets of list UUIDSMENE into the working list and registers this
// program on it. With no other program on the working list, tickets still there are merged
// into the archive first and the working list emptied (when that fails it is kept and
// nothing is opened); otherwise (also when it cannot be asked whether another program is
// there) only the tickets not there yet are added, and what is there stays as it is. A
// working list that holds records is never made anew. A blank UUIDSMENE selects no ticket:
// false after the error box. true when done.
bool KUPON2_TO_KUPON1(const std::string& UUIDSMENE);

// Appends a new list of the nine obligatory tickets for the working context to the
// archive and returns its UUID; when the archive (opened exclusive) already holds the
// list, its UUID without adding anything; "" when the archive cannot be used, or after a
// box when the context names no shift (number or start date missing).
std::string NEW_TO_KUPON2();

// Loads the working context from the first ticket of list UUIDSMENE in the working list;
// false, the context as it was, after the table-not-available notice when the working
// list is refused, or after an error box when the list is not there.
bool KUPON1_KONFIGURACIONE_VARIJABLE(const std::string& UUIDSMENE);

// Whether the context names a shift (its number and start date): a list is looked up, made
// or opened only for one. Otherwise, when `tell`, a box says what is missing and what to do.
bool context_names_shift(const app::WorkingContext& c, bool tell);

// The UUID of the archive's list of the context's shift and machine; "" when none.
std::string KONTROLA_SMENE_U_KUPON2_ARHIVI();

// The UUID of the archive's list of shift `shift`, shift start date `date` and machine
// `machine`, looked up as a start looks up its list, under the folder's work lock: the lists
// of an older archive get their ids first (find_list). "" when there is none; nullopt after
// the box that says why.
std::optional<std::string> archived_list_id(int shift, const rt::Date& date, const std::string& machine);

// Runs, when set, right after a start has seen another program at work on the working list
// (or could not ask): that program may end from then on, before the list is filled. Tests
// end it there; empty in the programs.
std::function<void()>& after_others_seen();

// The number of records of the working list; 0 when it does not exist; -1 after the
// table-not-available notice when it cannot be opened.
long working_list_count();

} // namespace shifts
