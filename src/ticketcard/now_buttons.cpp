/*
 * These are the "now" buttons' actions. After a yes answer, each writes the system time or date
 * into one of the ticket's four date and time fields and refreshes the card. The dates and times
 * are saved into s.times first, so a time the shift check refuses can be put back.
 */
#include "ticketcard/now_buttons.h"

#include <string>

#include "app/ticket_tables.h"
#include "platform/gui/dialog.h"
#include "platform/osnovka/messages.h"
#include "runtime/date.h"
#include "runtime/workarea.h"
#include "shifts/shift_time.h"

namespace ticketcard {

namespace tf = app::tf;

namespace {

bool confirmed(const std::string& question, CardState& s)
{
    // A "no" answer, or a failed save, leaves the field untouched.
    if (!osnovka::C__NEDA(question, "POSTAVLJA SE", "", "A"))
        return false;
    return shifts::SNIMANJE_VREMENA(s.GetList, s.times);
}

void set_time(const std::string& field, CardState& s)
{
    if (!confirmed("SISTEMSKO VREME", s))
        return;
    rt::FIELDPUT(field, rt::TIME());
    gui::DC_GETREFRESH(s.GetList);
    // The first refresh shows the new time. The check reads the shift number, and the second
    // refresh shows any time it restored.
    shifts::KONTROLA_VREMENA(field, rt::as_number(rt::FIELDGET(tf::name(tf::SMENA_))), s.GetList, s.times);
    gui::DC_GETREFRESH(s.GetList);
}

void set_date(const std::string& field, CardState& s)
{
    if (!confirmed("SISTEMSKI DATUM", s))
        return;
    // Dates get no shift check.
    rt::FIELDPUT(field, rt::DATE());
    gui::DC_GETREFRESH(s.GetList);
}

} // namespace

void VREME(CardState& s) { set_time(tf::name(tf::MAT_TIME_), s); }
void VREMO(CardState& s) { set_time(tf::name(tf::MAT_TIMO_), s); }
void DATUM(CardState& s) { set_date(tf::name(tf::MAT_DATE_), s); }
void DATUMEND(CardState& s) { set_date(tf::name(tf::MAT_DATO_), s); }

} // namespace ticketcard
