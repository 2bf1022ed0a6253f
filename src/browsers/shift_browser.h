#pragma once
// The administrator's browser of the working list of one shift and machine
// "RADNI KUPONI ZA AKTIVNU SMENU-MAŠINU".

#include <string>

namespace browsers::smena {

// Mode 1 opens the list of the working context first (START_LISTE_KUPON with its
// questions); any other mode takes the working list as it is. The working list is open
// shared as SIFARNIK1 (START_CREATE_KUPON1) while the window is: other programs start,
// save and archive beside it. Every ticket's derived numbers are worked out again under
// its record lock (ticket_numbers: downtime minutes, spent quantities); the window runs,
// its changes each under the ticket's record lock; then the list is merged back into the
// archive, and emptied when no other program works on it (its own merge counter from 0).
// false when no window was shown (list not opened, working list missing or held elsewhere:
// "* RADNI KUPONI ZA SMENU-MAŠINU *"); true afterwards. The caller's work area is current
// again.
bool BROWSER_KUPONA_SMENA_MASINA(int nn = 1);

// KUPON1.DBF shared in a new work area under SIFARNIK1 (a moment's hold by another program
// waited for), ordered on ZUVA_ by an index file of this program's own (in its temporary
// folder; no index of the data folder is written), filtered to the list this program works
// on (app::own_list(); other programs' lists do not show); current on return, at its first
// ticket, true. Missing: the error box "RADNI KUPONI ZA OVU SMENU-MAŠINU NISU FORMIRANI";
// refused: the notice "RADNI KUPONI ZA SMENU-MAŠINU"; an index that cannot be built: an
// error box and the table closed; false.
bool START_CREATE_KUPON1();

// Closes SIFARNIK1 (when open) and removes the window's own index file.
void close_list();

// The header line of the window from the current ticket and the machine's button number
// ("" when no machine has the designation).
std::string header_line(const std::string& brojmasine);

// The number of tickets SIFARNIK1 shows (this program's list), the record kept.
std::string own_tickets_count();

} // namespace browsers::smena
