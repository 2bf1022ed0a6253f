#pragma once
// The card's field rows, appended to its element list between the machine header and
// the message line. A kind section starts by advancing x by z and leaves x at 6.4 and
// y at 96.5; the crew rows advance x by z before each of their two rows.
#include "ticketcard/card_state.h"

namespace ticketcard {

// Kinds S, M, P and G (s.VRSTA_KUPONA): article (code or barcode, picker, name), both
// quantities with their unit and keypads, start date and time with "now" buttons and
// keypads.
void material_section(CardState& s);
// Kind Z: the downtime reason (code or barcode, picker, name), start and end date and
// time with "now" buttons and keypads; the typed start time is checked against the shift.
void downtime_section(CardState& s);
// Every kind: the shift chief and the machine operator by code, barcode or picker.
void crew_rows(CardState& s);

} // namespace ticketcard
