#pragma once
// The rules of one ticket record, whichever screen applies them: marking it deleted and
// duplicating it. Both work on the current record of the current work area.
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

} // namespace shifts
