/*
 * Puts a work order into the current RAD1 ticket, either from the active machine after its order
 * change or from the order picker, with the caller's area restored by the AreaKeeper on return.
 */
#include "shifts/ticket_order.h"

#include <string>

#include "app/process.h"
#include "platform/gui/dialog.h"
#include "registers/orders/orders_picker.h"
#include "runtime/workarea.h"
#include "shifts/shift_choice.h"
#include "shifts/ticket_record.h"

namespace shifts {

void PROMENA_NALOGA_U_KUPONU(int nn)
{
    rt::AreaKeeper keep;
    if (nn == 1) {
        const app::WorkingContext& ctx = app::proc().ctx;
        IZMENA_BROJA_NALOGA(static_cast<int>(ctx.broj___masine));
        rt::FIELDPUT("RAD1", tf::name(tf::PRO_NALO_), ctx.oznaka___naloga);
        rt::FIELDPUT("RAD1", tf::name(tf::PRO_NAL_), ctx.barcod___naloga);
        gui::DC_GETREFRESH(std::string("saynalogmali"));
        gui::DC_GETREFRESH(std::string("saynalogveliki"));
    } else if (nn == 2) {
        const std::vector<rt::Value> picked =
            registers::orders::NALOZI_SIFARNIK(rt::as_text(rt::FIELDGET("RAD1", tf::name(tf::PRO_NALO_))));
        // The picker's first element tells whether an order was taken; elements 2 and 3 carry the
        // designation and barcode.
        if (!rt::as_logical(picked[0]))
            return;
        rt::FIELDPUT("RAD1", tf::name(tf::PRO_NALO_), picked[2]);
        rt::FIELDPUT("RAD1", tf::name(tf::PRO_NAL_), picked[3]);
    }
}

} // namespace shifts
