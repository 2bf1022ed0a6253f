#pragma once
// Closing a shift-machine list: the working list KUPON1.DBF merged back into the year
// archive KUPON2.DBF by the tickets' UUID_ (every list it holds), then emptied unless
// another program still works on it, or it cannot be asked whether one does
// (app/list_users.h); the last program's end empties it. The program is then no user of the working list any more. Each ticket goes into the
// archive with the numbers that follow from its other fields worked out
// (derive_ticket_numbers).
#include <string>

namespace shifts {

// One merge attempt; true when the working list was merged (and emptied as its last
// user). A refused table
// gives the table-not-available notice; a failed write an error box; the working list
// then keeps its tickets (a later merge of the same tickets gives the same archive).
bool END_LISTE_KUPON_();

// The merge with its notices and retries: success shows `poruka` and gives true; a
// failure counts up brojac_pokusaja (the caller's counter), and below four failures
// asks the operator to wait and tries again, saying why: a table in use by another program
// or computer, or the runtime's reason; the fourth shows the stop message. false
// unless this call's own first attempt succeeded.
bool END_LISTE_KUPON(int& brojac_pokusaja, const std::string& poruka = "ARHIVIRANO");

} // namespace shifts
