#pragma once
// The ticket card KUPON1_: the touch-screen window in which one ticket of a kind list
// is edited in place, field by field.
#include <string>

namespace ticketcard {

// Edits the current record of the current work area (the kind list's scratch table
// RAD1) until EXIT or the window's close; then the ticket's derived numbers are worked
// out (shifts::derive_ticket_numbers), every open table is committed and the caller's
// work area selected again, a material ticket that left more than it received is
// warned of (shifts::warn_left_above_received), and the result is true. VRSTA_KUPONA
// is the ticket's kind letter: S, M, P and G show the material and product section, Z the
// downtime section, any other letter only the header, crew rows and toolbar.
// Refused, without a window and with the result false: no ticket under the cursor (an
// empty list) and a ticket marked deleted ("Ne može se editovati obrisani kupon").
bool KUPON1_(const std::string& VRSTA_KUPONA);

// The kind's part of the card's window title ("" for a letter of no kind).
std::string kind_title(const std::string& VRSTA_KUPONA);

} // namespace ticketcard
