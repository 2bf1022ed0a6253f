/*
 * Builds and shows the work-order ticket report. After a confirmation worded for the current shift
 * or for all shifts, make_report_list copies the matching archive tickets into the LISTA work
 * area. REPORT_ZA_NALOGE_TXT then writes the report and LISTA is closed. The AreaKeeper puts the
 * caller's work area back on every return.
 */
#include "exchange/order_report.h"

#include "app/process.h"
#include "app/ticket_tables.h"
#include "exchange/report_list.h"
#include "exchange/ticket_text_report.h"
#include "platform/osnovka/messages.h"
#include "platform/osnovka/progress.h"
#include "runtime/date.h"
#include "runtime/text.h"
#include "runtime/workarea.h"

namespace exchange {

namespace tf = app::tf;

bool REPORT_ZA_NALOGE(int nn, const std::string& skup)
{
    rt::AreaKeeper caller;
    const app::WorkingContext& ctx = app::proc().ctx;
    // Any skup other than "SMENA" takes the tickets of every shift.
    const bool in_shift = skup == "SMENA";
    const std::string order = rt::ALLTRIM(ctx.oznaka___naloga) + " " + rt::ALLTRIM(ctx.barcod___naloga);
    const std::string text = "Lista svih kupona koji su urađeni za proizvodni nalog:;" + order + ";";
    const bool yes = in_shift
        ? osnovka::C__NEDA(text + "u smeni " + rt::ALLTRIM(rt::STR(ctx.broj___smene, 3)) + " od "
                               + rt::DTOC(ctx.datum___startasmene) + ";",
                           "SMENSKI KUPONI ZA PROIZVODNI NALOG", "", "G3")
        : osnovka::C__NEDA(text, "SVI KUPONI ZA PROIZVODNI NALOG", "", "G3");
    if (!yes)
        return false;

    osnovka::EC_P();
    const std::string NASLOV = in_shift ? "(3) LISTA KUPONA U SMENI PO NALOGU: " + order
                                        : "(4) LISTA SVIH KUPONA PO NALOGU: " + order;
    // On failure make_report_list has already called EC_K and shown its notice, so this path
    // returns without either.
    if (!make_report_list(in_shift ? order_tickets_in_shift(ctx) : order_tickets(ctx),
                          app::tf::KEY_DATE_SHIFT_MACHINE_NUMBER, "LISTA ZA NALOGE"))
        return false;
    // An empty returned name means the report file was not written.
    const bool written = !REPORT_ZA_NALOGE_TXT(NASLOV, nn).empty();
    rt::SELECT("LISTA");
    rt::DBCLOSEAREA();
    osnovka::EC_K();
    return written;
}

} // namespace exchange
