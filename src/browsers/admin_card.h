#pragma once
// The administrator's ticket card "KUPON (KARTICA OPERACIJE)" on the current ticket of
// the working list (the current work area, SIFARNIK1).

namespace browsers::smena {

// Shows the card: thirteen common rows, then the section of the ticket's kind; in view
// mode (lEdit false) no field takes input. Every field writes straight into the ticket.
// Editing a start or end record ("B", "E") is refused with "Ne može se editovati kupon"
// (false, no card). When the card closes, the numbers that follow from the ticket's
// other fields are worked out again (ticket_numbers): a downtime's minutes from its
// times, a material ticket's spent quantity; an edited material ticket that left more
// than it received is kept so, with a warning (shifts::warn_left_above_received). The
// spent quantity is shown as the received and left ones give it and takes no input.
// true when the card was shown.
bool KUPON_CARD_EDIT(bool lEdit);

} // namespace browsers::smena
