/*
 * Looks a ticket kind up by its code in TICKET_KINDS with a linear scan, returning a pointer into
 * that constant table.
 */
#include "shifts/ticket_kinds.h"

namespace shifts {

const TicketKind* ticket_kind(const std::string& code)
{
    for (const TicketKind& k : TICKET_KINDS)
        if (code == k.code)
            return &k;
    return nullptr;
}

std::optional<KindGroup> kind_group(const std::string& code)
{
    const TicketKind* k = ticket_kind(code);
    if (!k)
        return std::nullopt;
    return k->group;
}

} // namespace shifts
