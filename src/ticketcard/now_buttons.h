#pragma once
// The "now" routines of the card's date and time rows: after the question "SISTEMSKO
// VREME" / "SISTEMSKI DATUM" (title "POSTAVLJA SE") the ticket's dates and times are
// remembered, the field of the current record gets the clock's time or date and the
// card is refreshed; a time is then checked against the ticket's shift (a refused time
// comes back from the remembered one) and the card refreshed again. "No" changes nothing.
#include "platform/gui/element.h"

namespace ticketcard {

void VREME(gui::GetList& GetList);      // MAT_TIME_
void VREMO(gui::GetList& GetList);      // MAT_TIMO_
void DATUM(gui::GetList& GetList);      // MAT_DATE_
void DATUMEND(gui::GetList& GetList);   // MAT_DATO_

} // namespace ticketcard
