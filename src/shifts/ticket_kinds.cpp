#include "shifts/ticket_kinds.h"

namespace shifts {

const TicketKind* ticket_kind(const std::string& code)
{
    for (const TicketKind& k : TICKET_KINDS)
        if (code == k.code)
            return &k;
    return nullptr;
}

} // namespace shifts
