/*
 * Builds the F3 list of work orders in one of two forms. One is a fixed-width text list: TEXT_LIST
 * writes one line per record using the row lambda. The other is the report engine's preview,
 * reached through FR_LISTA. NALOZI_PRINT_LIST chooses between the two by nn.
 */
#include "registers/orders/orders_lists.h"

#include "registers/frame/printed_list.h"
#include "runtime/text.h"
#include "runtime/workarea.h"

namespace registers::orders {

namespace {

// Each date becomes its DTOC text padded to 10 columns, the width of the date headings.
std::string date_text(const char* field) { return rt::PADR(rt::DTOC(rt::as_date(rt::FIELDGET(field))), 10); }

} // namespace

bool FR_LISTA()
{
    return frame::SHOW_TABLE_LIST("oNALOZI.FR3", "NALOZI", "LISTA NALOGA", "oNALOZI.FR3");
}

std::string NALOZI_PRINT_LIST(int nn)
{
    rt::AreaKeeper keep;
    if (nn != 1) {
        FR_LISTA();
        return "";
    }
    // The heading widths 4, 30, 13 and four times 10 match the padding of the row lines, with one
    // space between columns.
    const std::string heading = rt::PADR("RBr.", 4) + " " + rt::PADR("OZNAKA", 30) + " " + rt::PADR("BARKOD", 13) + " "
                                + rt::PADR("PPOČETAK", 10) + " " + rt::PADR("PZAVRŠETAK", 10) + " "
                                + rt::PADR("POČETAK", 10) + " " + rt::PADR("ZAVRŠETAK", 10);
    // n is the running row number: n 7 becomes "7" padded to 4.
    return frame::TEXT_LIST("LISTA RADNIH PROIZVODNIH NALOGA", heading, [](long n) {
        return rt::PADR(std::to_string(n), 4) + " " + rt::PADR(rt::as_text(rt::FIELDGET("NALOGO_")), 30) + " "
               + rt::PADR(rt::as_text(rt::FIELDGET("NALOGB_")), 13) + " " + date_text("DATUMP_") + " "
               + date_text("DATUMZ_") + " " + date_text("DATUMPP_") + " " + date_text("DATUMZZ_");
    });
}

} // namespace registers::orders
