#pragma once
// The ticket operations of the shift-machine browser on the current ticket of the
// working list (the current work area, open shared: each write under its record lock):
// logical delete, duplicate, the numbers that follow from a ticket's other fields and the
// notice on adding.
#include "platform/gui/dialog.h"

namespace browsers::smena {

// The current ticket's record lock (the ticket read again); false when there is none, or
// after the table-not-available notice naming the table when another program writes it now.
bool lock_current_ticket();

// Marks the current ticket deleted after the question: FLAG_ true and MAT_NAME_ the
// deletion mark "*** OBRISANO dd.mm.yyyy  hh:mm:ss". An obligatory ticket (INIT_ "X") is
// refused with "Ne može se obrisati fiksni inicijalni kupon". true when marked; with no
// current ticket (an empty list) nothing is asked and false.
bool KUPON_BRISI(gui::GetList& GetList);

// After the question, appends a copy of the current ticket (every field; a new UUID_ and
// INIT_ " "), which becomes current, written whole in one append and unlocked again. The
// start and end records ("B", "E") are refused after the question; an append the table
// refuses is an error box. true when the copy was added; with no current ticket nothing is
// asked and false.
bool KUPON_DUPLIRAJ(gui::GetList& GetList);

// The current ticket's downtime from MAT_TIME_ to MAT_TIMO_ (shifts::downtime_minutes)
// written into MAT_QTU_ with the unit "MIN"; the minutes.
double VREME_U_MINUTIMA();

// The numbers that follow from the current ticket's other fields: a downtime's minutes
// (VREME_U_MINUTIMA), a material ticket's spent quantity (shifts::derive_ticket_numbers).
void ticket_numbers();

// The notice that tickets are added only by duplication.
void KUPON_DODAJ();

} // namespace browsers::smena
