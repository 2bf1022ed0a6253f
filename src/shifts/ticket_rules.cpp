/*
 * Applies per-record rules on the current record of the current area: the deletion mark, a
 * duplicate appended with a new UUID_, and the warning on a material ticket whose spent quantity
 * falls below zero.
 */
#include "shifts/ticket_rules.h"

#include "app/table_open.h"
#include "app/uuid.h"
#include "platform/osnovka/messages.h"
#include "runtime/date.h"
#include "runtime/text.h"
#include "runtime/workarea.h"
#include "shifts/ticket_kinds.h"
#include "shifts/ticket_numbers.h"

namespace shifts {

void mark_ticket_deleted()
{
    rt::FIELDPUT(tf::name(tf::FLAG_), true);
    rt::FIELDPUT(tf::name(tf::MAT_NAME_), "*** OBRISANO " + rt::DTOC(rt::DATE()) + "  " + rt::TIME());
    rt::DBCOMMIT();
}

TicketRecord duplicate_ticket(const std::string& init)
{
    const TicketRecord source = rt::SCATTER();
    // The source is kept unchanged and returned, so the caller still has the copied ticket's
    // values after the append makes the copy current.
    TicketRecord copy = source;
    copy[tf::UUID_] = app::UUID();
    copy[tf::INIT_] = init;
    app::APPEND_RECORD(copy);   // the copy is written whole in one write
    return source;
}

namespace {

std::string quantity_text(double n) { return rt::ALLTRIM(rt::STR(n, 18, 2)); }

} // namespace

bool warn_left_above_received()
{
    if (rt::EOF_())
        return false;
    const TicketKind* kind = ticket_kind(rt::as_text(rt::FIELDGET("ZNAK_")));
    if (!kind || kind->group != KindGroup::Material)
        return false;
    const double received = rt::as_number(rt::FIELDGET(tf::name(tf::MAT_QTU_)));
    const double left = rt::as_number(rt::FIELDGET(tf::name(tf::MAT_QTO_)));
    const double spent = spent_quantity(received, left);
    // Zero spent (everything received is left) is no warning; only a negative result, e.g. 10
    // received and 12 left giving -2, shows the box.
    if (spent >= 0)
        return false;
    osnovka::C__GRESKA("Ostatak (" + quantity_text(left) + ") je veći od primljene količine (" + quantity_text(received)
                           + ");Utrošena količina je " + quantity_text(spent)
                           + "; ;Kupon je sačuvan sa upisanim količinama.",
                       "UPOZORENJE", "", "A");
    return true;
}

} // namespace shifts
