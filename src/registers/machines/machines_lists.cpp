/*
 * Produces the machines register's lists. FR_LISTA shows the table through a FastReport template.
 * MASINE_PRINT_LIST1 writes each machine with its eight crew slots to a temporary text file, which
 * ETXTFILE2FASTREPORT then shows. ZUVA_BROJAC counts the tickets naming each machine's
 * designation. Every line is built from the current row of the current work area.
 */
#include "registers/machines/machines_lists.h"

#include "app/crew_slots.h"
#include "app/process.h"
#include "app/ticket_tables.h"
#include "platform/osnovka/messages.h"
#include "platform/osnovkax/textwindow.h"
#include "registers/frame/printed_list.h"
#include "registers/frame/ticket_count.h"
#include "reports/etxtfile2fastreport.h"
#include "runtime/files.h"
#include "runtime/printer.h"
#include "runtime/text.h"
#include "runtime/workarea.h"

namespace registers::machines {

namespace tf = app::tf;

namespace {

using rt::as_text;
using rt::FIELDGET;
using rt::PADR;

std::string field(const std::string& name) { return as_text(FIELDGET(name)); }

// 105 is the width of the header: 4+1+10+1+50+20+5+1+13.
const std::string kRule(105, '-');

std::string column_header()
{
    // These widths match machine_line, so the values stand under their headings.
    return PADR("RBr.", 4) + " " + PADR("OZNAKA", 10) + " " + PADR("NAZIV MAŠINE", 50) + rt::SPACE(20)
           + PADR("ŠIFRA", 5) + " " + PADR("BARKOD MAŠINE", 13);
}

} // namespace

void MASINE_IZ_OS()
{
    rt::AreaKeeper keep;
    osnovka::C__PORUKA("Nije implementirano");
}

bool FR_LISTA()
{
    // A missing template is named by its full path.
    return frame::SHOW_TABLE_LIST("oMASINE.FR3", "MASHINE", "LISTA MAŠINA", "");
}

void MASINE_PRINT_LIST(int /*nn*/)
{
    rt::AreaKeeper keep;
    FR_LISTA();
}

std::string machine_line()
{
    // The number is cast to long, so e.g. 3.0 prints as "3", padded to 4.
    const long button = static_cast<long>(rt::as_number(FIELDGET("REBROJ_")));
    return PADR(std::to_string(button), 4) + " " + PADR(field("OZNAKA_"), 10) + " " + PADR(field("MNAZIV_"), 50)
           + rt::SPACE(20) + PADR(field("MBRINV_"), 5) + " " + PADR(field("MBARCOD_"), 13);
}

std::string crew_line(int slot)
{
    const app::CrewSlotFields f = app::crew_slot_fields(slot);
    // The barcode is padded to 13 first, so the four characters taken from position 9 exist even
    // for a short code.
    const std::string barcode = PADR(field(f.barcode), 13);
    return "     " + std::to_string(slot) + " " + PADR(field(f.group), 1) + " " + PADR(field(f.status), 1) + " --- "
           + PADR(field(f.name), 50) + " " + rt::SUBSTR(barcode, 9, 4) + " " + barcode;
}

std::string MASINE_PRINT_LIST1(int /*nn*/)
{
    const int radno = rt::SELECT();
    // The old file of that name is erased before writing.
    const std::string file = osnovkax::CTXT();
    rt::FERASE(file);
    bool written = rt::PRINTER_OPEN(file, 2);
    // PRINTER_LINE is called before the && test, so writing goes on after a failed line while the
    // failure is still remembered.
    const auto line = [&written](const std::string& text) { written = rt::PRINTER_LINE(text) && written; };
    line(" ");
    line("KUPON RAČUNAR R" + app::proc().program.computer);
    line(" ");
    line("LISTA RADNIH PROIZVODNIH MAŠINA SA RUKOVAOCIMA MAŠINA");
    line(kRule);
    line(column_header());
    line(kRule);
    for (rt::DBGOTOP(); !rt::EOF_(); rt::DBSKIP()) {
        line(machine_line());
        line(" ");
        for (int slot = 1; slot <= 8; ++slot)
            line(crew_line(slot));
        line(kRule);
    }
    // The pointer is put back on the first row once the list is written.
    rt::DBGOTOP();
    line(" ");
    line("Legenda:");
    line("1,2,3,4,5,6,7,8 redni broj radnika Rukovalaca mašinom koji su osposobljeni za rad sa mašinom");
    line("A,B,C,D = grupe radnika od kojih se formiraju smene. Iz svake grupe po 2 radnika duže mašinu");
    line("R = status radnika: Rukovaoc mašinom");
    line("S = status radnika: Šef smene ili Sekundarni rukovaoc mašinom");
    written = rt::PRINTER_CLOSE() && written;
    // The caller's area is current again before any error box is shown.
    rt::SELECT(radno);
    if (!written) {
        osnovka::C__GRESKA("Lista mašina nije napisana:;" + rt::last_error(), "LISTA MAŠINA");
        return "";
    }
    osnovkax::ETXTFILE2FASTREPORT(file, std::string(), 1.0, std::string("Consolas"), 8.0, std::string("P"));
    rt::SELECT(radno);
    return file;
}

bool ZUVA_BROJAC()
{
    // Each machine's ZUVA_ receives the number of tickets whose machine field equals its OZNAKA_
    // after trimming.
    return frame::COUNT_TICKETS([] { return field("OZNAKA_"); }, {tf::name(tf::MAS_ID_)});
}

} // namespace registers::machines
