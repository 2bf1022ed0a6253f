/*
 * Copies the current work area into a temporary table, orders that table by machine and ticket
 * number, and passes it to the shift text report. On every path the caller's area ends current
 * again, on its first record.
 */
#include "browsers/shift_print.h"

#include "app/ticket_tables.h"
#include "exchange/ticket_text_report.h"
#include "platform/osnovka/messages.h"
#include "platform/osnovka/progress.h"
#include "platform/osnovka/temp.h"
#include "runtime/workarea.h"

namespace browsers::smena {

namespace tf = app::tf;

bool REPORT___ZA_SMENU(int nn, const std::string& /*skup*/)
{
    const int radno = rt::SELECT();
    const std::string NASLOV = "(1.a.) LISTA KUPONA (SMENA--MAŠINA)";
    const std::string lista = osnovka::GDE_TMP("LD");
    // The record position is saved and restored around the copy, before the new table opens in
    // another area.
    const std::uint32_t recno = rt::RECNO();
    const bool copied = rt::COPY_TO(lista);
    rt::DBGOTO(recno);
    rt::UseOptions opt;
    opt.alias = "LISTA";
    opt.shared = false;
    // When the copy or its opening fails, the caller's area is put back at its top and false is
    // returned.
    if (!copied || !rt::USE(lista, opt)) {
        osnovka::EC_K();
        osnovka::S_NET("LISTA ZA SMENU");
        rt::SELECT(radno);
        rt::DBGOTOP();
        return false;
    }
    const std::string indeks = osnovka::GDE_TMP("LI");
    // When ordering fails, the error box replaces the report, yet the function still returns true.
    if (!rt::INDEX_ON(app::tf::KEY_MACHINE_NUMBER, indeks)) {
        osnovka::C__GRESKA("Lista za smenu nije uređena:;" + rt::last_error(), "LISTA ZA SMENU");
    } else {
        exchange::REPORT_ZA_SMENU_TXT(NASLOV, nn);
    }
    // LISTA is closed on both paths, so the temporary table is never left open.
    rt::SELECT("LISTA");
    rt::DBCLOSEAREA();
    rt::SELECT(radno);
    rt::DBGOTOP();
    return true;
}

} // namespace browsers::smena
