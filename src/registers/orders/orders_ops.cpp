/*
 * Binds the work-order window's operations to the shared register frame. Each one passes
 * NALOZI_REGISTER(), its find settings or START_DBF_NTX_SIFARNIKA as the reopen step. The frame
 * then does the append, the deletes, the finds and the ticket count.
 */
#include "registers/orders/orders_ops.h"

#include "app/ticket_tables.h"
#include "platform/osnovka/messages.h"
#include "registers/frame/row_ops.h"
#include "registers/orders/orders_open.h"
#include "registers/orders/orders_table.h"
#include "registers/frame/ticket_count.h"
#include "runtime/workarea.h"

namespace registers::orders {

namespace tf = app::tf;

bool DODAJ_SLOG(const gui::ObjectRef& oBrowse) { return frame::DODAJ_SLOG(NALOZI_REGISTER(), oBrowse); }

bool BRISI_SLOG(const gui::ObjectRef& oBrowse)
{
    // START_DBF_NTX_SIFARNIKA is the step that opens the register again once the row is removed.
    return frame::BRISI_SLOG(NALOZI_REGISTER(), oBrowse, START_DBF_NTX_SIFARNIKA);
}

std::optional<bool> BRISI_SVE(const gui::ObjectRef& oBrowse)
{
    // NALOZI is the table name that the frame opens alone in order to empty it.
    return frame::DELETE_ALL("BRISANJE SVIH NALOGA SA SPISKA", "NALOZI", START_DBF_NTX_SIFARNIKA, oBrowse);
}

bool NADJI_NAZIV(const gui::ObjectRef& oBrowse) { return frame::NADJI(NALOZI_REGISTER().by_name, oBrowse); }

bool NADJI_SIFRU(const gui::ObjectRef& oBrowse) { return frame::NADJI(NALOZI_REGISTER().by_code, oBrowse); }

bool ZUVA_BROJAC()
{
    // Each order is keyed by its barcode NALOGB_, which is compared with PRO_NAL_ in the PRO_NAL_
    // ticket table.
    return frame::COUNT_TICKETS([] { return rt::as_text(rt::FIELDGET("NALOGB_")); }, {tf::name(tf::PRO_NAL_)});
}

void NALOZI_IZ_ERP()
{
    rt::AreaKeeper keep;
    osnovka::C__PORUKA("Preuzimanje proizvodnih naloga iz ERP Nije implementirano");
}

} // namespace registers::orders
