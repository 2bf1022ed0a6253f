#pragma once
// Delete and duplicate of a ticket in the list of one ticket kind (the current work
// area, the kind's scratch table).
#include <string>

#include "platform/gui/dialog.h"
#include "runtime/date.h"

namespace shifts {

// Marks the current ticket deleted (FLAG_, and its name replaced by the deletion
// stamp). An obligatory ticket (INIT_ "X") and no ticket under the cursor (an empty
// list) are refused with a message. true when marked.
bool KUPON___BRISI(gui::GetList& GetList, const gui::ObjectRef& oBrowse);

// Appends a copy of the newest ticket not marked deleted, with a new UUID_, INIT_ "*",
// its times fitted to the shift and the machine's current work order (the copied one when
// the machine is not in the register; the no-row mark "*" in PRO_NALO_ and PRO_NAL_, after
// the register's notice, when the register cannot be read); the copy stays current. false
// when the operator declines or the list has no live ticket.
bool KUPON___DUPLIRAJ(gui::GetList& GetList, const gui::ObjectRef& oBrowse);

struct ShiftTimes {
    rt::Date start_date;
    rt::Date end_date;
    std::string start_time;
    std::string end_time;
};

// A ticket's start and end time checked against the fixed windows of its shift: a time
// outside is replaced by the shift's placeholder time, with a message. Both dates of the
// result are dd1; for a shift-3 start time after midnight they are the day after the
// shift date dSmena (dd1 when dSmena is empty). dd2 is not used.
ShiftTimes vreme_smene_provereno(double nSmena, const rt::Date& dd1, const rt::Date& dd2,
                                 const std::string& hh1, const std::string& hh2,
                                 const rt::Date& dSmena = {});

} // namespace shifts
