/*
 * Builds the archive browser's printed list of ticket groups. STAMPA_LISTE_GRUPA_KUPONA walks
 * every row of the current work area and writes into a text file a title, the column heading from
 * group_heading and one line per row from group_line; it then hands that file to the report
 * viewer. Both line builders go through cells, which pads each text to a fixed column width so the
 * heading and the rows line up. They read fields of whichever row is current, so they depend on
 * the caller's position in the work area.
 */
#include "browsers/group_list.h"

#include "app/process.h"
#include "app/ticket_tables.h"
#include "platform/osnovka/folders.h"
#include "platform/osnovka/messages.h"
#include "platform/osnovkax/textwindow.h"
#include "reports/etxtfile2fastreport.h"
#include "runtime/files.h"
#include "runtime/printer.h"
#include "runtime/text.h"
#include "runtime/workarea.h"

namespace browsers::arhiva {

namespace tf = app::tf;

namespace {

using rt::as_text;
using rt::FIELDGET;
using rt::PADR;

std::string cells(const std::vector<std::string>& texts)
{
    // There is one width per column, in the order in which group_heading and group_line pass their
    // ten texts. The widths sum to 156, and with nine separating spaces a line whose texts fit
    // runs to 165 characters.
    static const std::size_t widths[] = {4, 10, 2, 2, 22, 10, 50, 30, 22, 4};
    std::string line;
    for (std::size_t i = 0; i < texts.size(); ++i)
        line += (i ? " " : "") + PADR(texts[i], widths[i]);
    return line;
}

// Reads a field of the current row of the current work area, by name, as text.
std::string text(const char* field) { return as_text(FIELDGET(field)); }

} // namespace

std::string group_heading()
{
    return cells({"RBr.", "DATUM SMENE", "BR", "GR", "RUKOVAOC MAŠINOM", "MAŠINA", "NAZIV MAŠINE", "OZNAKA NALOGA",
                  "ŠEF SMENE", "UUID"});
}

std::string group_line()
{
    // The first column is the physical record number (RECNO), not a running position. The shift is
    // printed as a whole number, and the UUID only by its last four characters, which fills the
    // four-wide last column.
    return cells({std::to_string(rt::RECNO()), rt::DTOC(rt::as_date(FIELDGET(tf::name(tf::SMEND_)))),
                  std::to_string(static_cast<long>(rt::as_number(FIELDGET(tf::name(tf::SMENA_))))),
                  text(tf::name(tf::SEF_ID_)), text(tf::name(tf::RAD_NAME_)), text(tf::name(tf::MAS_ID_)),
                  text(tf::name(tf::MAS_NAME_)), text(tf::name(tf::PRO_NALO_)), text(tf::name(tf::SEF_NAME_)),
                  rt::RIGHT(text(tf::name(tf::UUIDSMENE_)), 4)});
}

std::string STAMPA_LISTE_GRUPA_KUPONA(int nn)
{
    // The caller's area is remembered here and made current again on both the success path and the
    // failure path.
    const int radno = rt::SELECT();
    const std::string file = osnovkax::CTXT();
    // Only mode 1 prints; any other mode returns "" before the file is touched.
    if (nn != 1)
        return "";
    // An earlier file of the same name is removed first, so the output starts empty.
    rt::FERASE(file);
    bool written = rt::PRINTER_OPEN(file, 2);
    // A failed line does not stop printing. Because the && is evaluated as PRINTER_LINE(t) &&
    // written, every line is still attempted, and written stays true only while the open and every
    // line have succeeded.
    const auto line = [&written](const std::string& t) { written = rt::PRINTER_LINE(t) && written; };
    line(" ");
    line("LISTA SVIH GRUPA KUPONA DATUM--SMENA--MAŠINA   ( u računaru broj: " + app::proc().program.computer
         + " | ComputerName: " + osnovka::NET_NAME() + " )");
    line(" ");
    line(group_heading());
    line(" ");
    rt::DBGOTOP();
    // Seeding shift from the first row means no blank line comes before it. For example, shifts 1,
    // 1, 2 give a blank line only between the second and third rows.
    double shift = rt::as_number(FIELDGET(tf::name(tf::SMENA_)));
    for (; !rt::EOF_(); rt::DBSKIP()) {
        const double this_shift = rt::as_number(FIELDGET(tf::name(tf::SMENA_)));
        if (this_shift != shift) {
            shift = this_shift;
            line(" ");
        }
        line(group_line());
    }
    rt::DBGOTOP();
    line(" ");
    line(" ");
    written = rt::PRINTER_CLOSE() && written;
    rt::SELECT(radno);
    // On failure the runtime's last error is shown in the box, "" is returned, and the viewer is
    // not opened.
    if (!written) {
        osnovka::C__GRESKA("Lista grupa kupona nije napisana:;" + rt::last_error(), "LISTA GRUPA KUPONA");
        return "";
    }
    osnovkax::ETXTFILE2FASTREPORT(file, std::string(), 1.0, std::string("Consolas"), 8.0, std::string("L"));
    rt::SELECT(radno);
    return file;
}

} // namespace browsers::arhiva
