/*
 * Lists the downtime reasons either through the report engine or as a plain text file, with
 * AreaKeeper giving the caller's work area back on both paths.
 */
#include "registers/downtime/downtime_lists.h"

#include "registers/frame/printed_list.h"
#include "runtime/text.h"
#include "runtime/workarea.h"

namespace registers::downtime {

bool FR_LISTA_ZASTOJA()
{
    // The frame opens ZASTOJI for the preview; "LISTA ZASTOJAA" is the notice text it shows when
    // the table cannot be opened.
    return frame::SHOW_TABLE_LIST("oZASTOJI.FR3", "ZASTOJI", "LISTA ZASTOJAA", "oZASTOJI.FR3");
}

std::string ZASTOJI_PRINT_LIST(int nn)
{
    rt::AreaKeeper keep;
    // Any value other than 1, including the 0 that the window's print key and button pass, goes to
    // the report preview and returns an empty name.
    if (nn != 1) {
        FR_LISTA_ZASTOJA();
        return "";
    }
    const std::string heading = rt::PADR("RBr.", 4) + "  " + rt::PADR("ŠIFRA", 5) + "  "
                                + rt::PADR("NAZIV ZASTOJAE", 50) + "  " + rt::PADR("BARKOD ZASTOJA", 25);
    // TEXT_LIST calls the row builder with a running number n; each line pads number, code, name
    // and barcode to 4, 5, 50 and 25 columns joined by two spaces, the same widths as the heading.
    return frame::TEXT_LIST("LISTA MOGUĆIH ZASTOJA RADNIH PROIZVODNIH MAŠINA", heading, [](long n) {
        return rt::PADR(std::to_string(n), 4) + "  " + rt::PADR(rt::as_text(rt::FIELDGET("ZBRINV_")), 5) + "  "
               + rt::PADR(rt::as_text(rt::FIELDGET("ZNAZIV_")), 50) + "  "
               + rt::PADR(rt::as_text(rt::FIELDGET("ZBARCOD_")), 25);
    });
}

} // namespace registers::downtime
