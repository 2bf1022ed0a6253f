#pragma once
// The list of the working tickets of one kind (S, M, Z, P or G), opened by the main
// window's ticket-kind buttons.
#include <string>

namespace ticketlists {

// Copies the kind's tickets into the scratch table RAD1, shows them with DODAJ
// (duplicate), IZMENI (the ticket card), OBRIŠI (mark deleted), VIDI (the compact
// card) and EXIT, and when the window closes writes every scratch ticket back into the
// working list by UUID_ (see write_back). false when a table open is refused or the
// write-back did not reach the working list; the caller's work area is current again.
bool KUPON1(const std::string& VRSTA_KUPONA);

} // namespace ticketlists
