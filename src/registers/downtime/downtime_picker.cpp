/*
 * Runs the downtime window and, for the ticket card, copies the taken reason's code, name and
 * barcode into the caller's current record.
 */
#include "registers/downtime/downtime_picker.h"

#include "app/ticket_tables.h"
#include "registers/downtime/downtime_window.h"
#include "runtime/workarea.h"

namespace registers::downtime {

namespace tf = app::tf;

bool ZASTOJ_BROWSER(bool registar)
{
    const int radno = rt::SELECT();
    const auto aRet = ZASTOJ___BROWSER(registar);
    rt::SELECT(radno);
    // aRet holds picked, code, name and barcode in that order; for the register window (registar
    // true) the result only reports whether a row was taken.
    if (!aRet || !rt::as_logical((*aRet)[0]))
        return false;
    if (!registar) {
        rt::FIELDPUT(tf::name(tf::MAT_ID_), (*aRet)[1]);
        rt::FIELDPUT(tf::name(tf::MAT_NAME_), (*aRet)[2]);
        rt::FIELDPUT(tf::name(tf::MAT_BAR_), (*aRet)[3]);
    }
    return true;
}

} // namespace registers::downtime
