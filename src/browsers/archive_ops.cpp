/*
 * Holds the archive browser's two toolbar operations. BROWSER_KUPONA_SMENA_MASINA_IZ_ARHIVE reads
 * the current TOTALI row's list id, giving the row one from shifts::archived_list_id when it has
 * none. It then copies the list into the working list with KUPON2_TO_KUPON1 and, only if that
 * succeeds, runs the shift-machine browser in mode 2. DATUM_SMENE_PRONADJI asks for a date and
 * searches the current work area for it.
 */
#include "browsers/archive_ops.h"

#include <optional>
#include <string>

#include "app/ticket_tables.h"
#include "browsers/shift_browser.h"
#include "platform/osnovka/messages.h"
#include "platform/osnovkax/input.h"
#include "runtime/text.h"
#include "runtime/workarea.h"
#include "shifts/list_open.h"

namespace browsers::arhiva {

namespace tf = app::tf;

void BROWSER_KUPONA_SMENA_MASINA_IZ_ARHIVE()
{
    const int radno = rt::SELECT();
    // A missing TOTALI area or an empty table, where EOF is true on the first row, opens nothing.
    if (!rt::SELECT("TOTALI") || rt::EOF_()) {
        rt::SELECT(radno);
        return;
    }
    std::string key = rt::ALLTRIM(rt::as_text(rt::FIELDGET(tf::name(tf::UUIDSMENE_))));
    if (key.empty()) {
        // A list of an archive of an earlier version, which no look-up has given its id yet:
        // it gets it now, as a start's look-up gives it, and the row shows it from now on.
        const std::optional<std::string> id = shifts::archived_list_id(
            static_cast<int>(rt::as_number(rt::FIELDGET(tf::name(tf::SMENA_)))),
            rt::as_date(rt::FIELDGET(tf::name(tf::SMEND_))), rt::as_text(rt::FIELDGET(tf::name(tf::MAS_ID_))));
        // No value means the look-up itself gave up, so nothing more is shown here.
        if (!id) {
            rt::SELECT(radno);
            return;
        }
        key = rt::ALLTRIM(*id);
        // An empty id means the list is no longer in the archive; the table has to be rebuilt by
        // reopening the archive.
        if (key.empty()) {
            rt::SELECT(radno);
            osnovka::C__GRESKA("LISTA SMENE VIŠE NIJE U ARHIVI KUPONA;ZATVORITE I PONOVO OTVORITE ARHIVU;",
                               "ARHIVA KUPONA", "", "G3");
            return;
        }
        rt::SELECT("TOTALI");
        // The id is stored in the row, so the next open of this row skips the look-up.
        rt::FIELDPUT(tf::name(tf::UUIDSMENE_), key);
    }
    rt::SELECT(radno);
    // The caller's area is current for the copy and again for the browser.
    if (shifts::KUPON2_TO_KUPON1(key)) {
        rt::SELECT(radno);
        smena::BROWSER_KUPONA_SMENA_MASINA(2);
    }
    rt::SELECT(radno);
}

bool DATUM_SMENE_PRONADJI()
{
    const int radno = rt::SELECT();
    // The record is kept because a failed LOCATE leaves the pointer away from the row the user was
    // on.
    const std::uint32_t recno = rt::RECNO();
    const rt::Date date = osnovkax::EC_UPIS_DATUMA1();
    if (date.empty())
        return false;
    // The search runs from the area's first row in its current order and stops at the first row
    // with that date.
    if (!rt::LOCATE([&] { return rt::as_date(rt::FIELDGET(tf::name(tf::SMEND_))) == date; })) {
        rt::DBGOTO(recno);
        osnovka::C__GRESKA("Datum " + rt::DTOC(date) + " ne postoji", "STOP", "", "G3");
        return false;
    }
    rt::SELECT(radno);
    return true;
}

} // namespace browsers::arhiva
