/*
 * Works out a ticket's derived figures: derive_ticket_numbers edits a record in memory, and
 * derive_current_ticket_numbers runs it on a copy of the current record and writes back only
 * fields that differ.
 */
#include "shifts/ticket_numbers.h"

#include "app/time_texts.h"
#include "runtime/text.h"
#include "runtime/workarea.h"
#include "shifts/ticket_kinds.h"

namespace shifts {

double downtime_minutes(const std::string& start, const std::string& end)
{
    const long seconds = app::SECS(app::ELAPTIME(start, end));
    // Whole minutes with half a minute up: 5430 seconds give 90.5, stored as 91.
    return rt::ROUND(seconds / 60.0, 0);
}

double spent_quantity(double received, double left)
{
    return rt::ROUND(received - left, 2);
}

bool derive_ticket_numbers(TicketRecord& rec)
{
    // A record shorter than the field count lacks some tf positions and is left untouched.
    if (rec.size() < static_cast<std::size_t>(tf::COUNT))
        return false;
    const std::optional<KindGroup> group = kind_group(rt::as_text(rec[tf::ZNAK_]));
    int target = -1;
    double value = 0;
    if (group == KindGroup::Material) {
        target = tf::MAT_QTI_;
        value = spent_quantity(rt::as_number(rec[tf::MAT_QTU_]), rt::as_number(rec[tf::MAT_QTO_]));
    } else if (group == KindGroup::Downtime) {
        target = tf::MAT_QTU_;
        value = downtime_minutes(rt::as_text(rec[tf::MAT_TIME_]), rt::as_text(rec[tf::MAT_TIMO_]));
    } else {
        return false;
    }
    rt::Value& field = rec[static_cast<std::size_t>(target)];
    // An equal number counts as no change; a field not holding a number is always overwritten.
    if (rt::is_number(field) && rt::as_number(field) == value)
        return false;
    field = value;
    return true;
}

void derive_current_ticket_numbers()
{
    if (rt::EOF_())
        return;
    const TicketRecord before = rt::SCATTER();
    TicketRecord rec = before;
    if (!derive_ticket_numbers(rec))
        return;
    if (rt::as_number(rec[tf::MAT_QTU_]) != rt::as_number(before[tf::MAT_QTU_]))
        rt::FIELDPUT(tf::name(tf::MAT_QTU_), rec[tf::MAT_QTU_]);
    if (rt::as_number(rec[tf::MAT_QTI_]) != rt::as_number(before[tf::MAT_QTI_]))
        rt::FIELDPUT(tf::name(tf::MAT_QTI_), rec[tf::MAT_QTI_]);
}

} // namespace shifts
