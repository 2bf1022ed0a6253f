#pragma once
// The rules of one ticket record, whichever screen applies them: marking it deleted,
// duplicating it and the warning on a material ticket that left more than it received.
// All work on the current record of the current work area.
#include <string>

#include "shifts/ticket_record.h"

namespace shifts {

// Marks the current ticket deleted: FLAG_ true and MAT_NAME_ the deletion mark
// "*** OBRISANO dd.mm.yyyy  hh:mm:ss", committed. Tickets are never removed here: the
// mark keeps the record for the archive.
void mark_ticket_deleted();

// Appends a copy of the current ticket, every field but a new UUID_ and INIT_ `init`;
// the copy becomes current and is not yet committed. The copied ticket's values.
TicketRecord duplicate_ticket(const std::string& init);

// A material ticket ("S", "M") whose left quantity MAT_QTO_ is above its received one
// MAT_QTU_: the warning box naming both and the spent quantity they give (below zero),
// title "UPOZORENJE". The ticket is kept as typed (stock carried over from an earlier
// shift may explain it). true when the box was shown.
bool warn_left_above_received();

} // namespace shifts
