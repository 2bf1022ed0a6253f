#include "shifts/ticket_rules.h"

#include "app/table_open.h"
#include "app/uuid.h"
#include "runtime/date.h"
#include "runtime/workarea.h"

namespace shifts {

void mark_ticket_deleted()
{
    rt::FIELDPUT(tf::NAME[tf::FLAG_], true);
    rt::FIELDPUT(tf::NAME[tf::MAT_NAME_], "*** OBRISANO " + rt::DTOC(rt::DATE()) + "  " + rt::TIME());
    rt::DBCOMMIT();
}

TicketRecord duplicate_ticket(const std::string& init)
{
    const TicketRecord source = rt::SCATTER();
    TicketRecord copy = source;
    copy[tf::UUID_] = app::UUID();
    copy[tf::INIT_] = init;
    app::APPEND_RECORD(copy);   // the copy is written whole in one write
    return source;
}

} // namespace shifts
