/*
 * Asks whether to list the current shift's tickets, for the active machine only when skup is
 * "MASINA" and otherwise for all machines. It then builds the list under LISTA from the year
 * archive, writes it through the shift layout of the ticket text report and closes the list. Every
 * way out returns to the caller's area.
 */
#include "exchange/shift_report.h"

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

bool REPORT_ZA_SMENU(int nn, const std::string& skup)
{
    rt::AreaKeeper caller;
    const app::WorkingContext& ctx = app::proc().ctx;
    const bool one_machine = skup == "MASINA";
    const std::string shift = "Lista svih kupona koji su urađeni:;u smeni " + rt::ALLTRIM(rt::STR(ctx.broj___smene, 3))
                              + " od " + rt::DTOC(ctx.datum___startasmene) + ";";
    const bool yes = one_machine
        ? osnovka::C__NEDA(shift + "za mašinu:;" + rt::ALLTRIM(ctx.oznaka___masine) + ";"
                               + rt::ALLTRIM(ctx.naziv___masine) + ";",
                           "SVI KUPONI ZA SMENU I JEDNU MAŠINU", "", "G3")
        : osnovka::C__NEDA(shift, "SMENSKI KUPONI ZA SMENU I SVE MAŠINE", "", "G3");
    if (!yes)
        return false;

    // The wait notice opened here is closed by make_report_list when it fails, and by EC_K after a
    // successful list.
    osnovka::EC_P();
    const std::string NASLOV = one_machine ? "(1) LISTA KUPONA U SMENI PO PROIZVODNOJ MAŠINI"
                                           : "(2) LISTA KUPONA U SMENI PO SVIM PROIZVODNIM MAŠINAMA";
    if (!make_report_list(one_machine ? machine_tickets(ctx) : shift_tickets(ctx), app::tf::KEY_MACHINE_NUMBER,
                          "LISTA ZA SMENU"))
        return false;
    osnovka::EC_K();
    // Any non-empty file name counts as success; the writer has already shown its error box when
    // the name is empty.
    const bool written = !REPORT_ZA_SMENU_TXT(NASLOV, nn).empty();
    // Whatever the writer left current, the list is selected by its alias and closed, so no list
    // stays open after the report.
    rt::SELECT("LISTA");
    rt::DBCLOSEAREA();
    return written;
}

} // namespace exchange
