#pragma once
// The "now" routines of the card's date and time rows: after the question "SISTEMSKO
// VREME" / "SISTEMSKI DATUM" (title "POSTAVLJA SE") the ticket's dates and times are
// remembered in the card's state, the field of the current record gets the clock's time or date and the
// card is refreshed; a time is then checked against the ticket's shift (a refused time
// comes back from the remembered one) and the card refreshed again. "No" changes nothing.
#include "ticketcard/card_state.h"

namespace ticketcard {

void VREME(CardState& s);      // MAT_TIME_
void VREMO(CardState& s);      // MAT_TIMO_
void DATUM(CardState& s);      // MAT_DATE_
void DATUMEND(CardState& s);   // MAT_DATO_

} // namespace ticketcard
