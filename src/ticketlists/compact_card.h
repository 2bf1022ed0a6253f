#pragma once
// The compact operation card: the current ticket (current record of the current work
// area) as label and field pairs in one window "KUPON (KARTICA OPERACIJE)".
namespace ticketlists {

// lEdit false: the fields only show their values (the kind list's VIDI); true: they
// take input into the record, and a ticket marked deleted is refused with "Ne može se
// editovati obrisani kupon" (false, no window). No ticket under the cursor (an empty
// list) is refused either way (false, no window). true once the window has closed. The
// work area and its record are the same before and after.
bool KUPON___CARD_EDIT(bool lEdit);

} // namespace ticketlists
