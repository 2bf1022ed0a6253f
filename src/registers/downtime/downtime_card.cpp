/*
 * Adds downtime reasons and edits one reason on a card, both against the window's current table.
 * SIFRA_ZASTOJA_CONTROL asks for a number, refuses a negative one, searches the table for the same
 * five-digit code and appends a row holding the code and its barcode. DODAJ_SLOG wraps it and
 * refreshes the view on every outcome. IZMENI_CARD lays three fields on a locked card over the
 * current row.
 */
#include "registers/downtime/downtime_card.h"

#include <cstdint>
#include <string>

#include "app/barcode_digits.h"
#include "platform/osnovka/messages.h"
#include "platform/osnovkax/input.h"
#include "registers/downtime/downtime_table.h"
#include "registers/frame/row_ops.h"
#include "runtime/text.h"
#include "runtime/workarea.h"
#include "screens/card_kit.h"

namespace registers::downtime {

bool SIFRA_ZASTOJA_CONTROL(const gui::ObjectRef& oBrowse)
{
    const std::string entry = osnovkax::EUPIS0(rt::SPACE(5), "Šifra zastoja", "broj zastoja|ili šifra zastoja");
    if (rt::ALLTRIM(entry).empty())
        return false;
    // The entry is read as a number rounded to a whole, so "7" and "007" both give the code
    // "00007".
    const double number = rt::ROUND(rt::VAL(entry), 0);
    // Only a negative number is refused at this step.
    if (number < 0) {
        osnovka::C_GRESKA("Šifra zastoja je broj od 0 do 99999;upisano je: " + rt::ALLTRIM(entry) + ";", "STOP");
        return false;
    }
    const std::string code = rt::STRZERO(number, 5);
    // The row number is kept so that a refused append can put the view back where it stood, since
    // LOCATE moves the record pointer while it searches.
    const std::uint32_t recno = rt::RECNO();
    // The stored code is trimmed before the comparison; on a hit the found reason stays current.
    if (rt::LOCATE([&code] { return rt::ALLTRIM(rt::as_text(rt::FIELDGET("ZBRINV_"))) == code; })) {
        osnovka::C_GRESKA("Postoji " + code);
        return false;
    }
    // Code and barcode go into a single append call, which takes the register's unavailable notice
    // to show when the append is refused.
    if (!frame::APPEND_ROW({{"ZBRINV_", code}, {"ZBARCOD_", app::BARCOD(code)}}, ZASTOJI_REGISTER().unavailable)) {
        rt::DBGOTO(recno);
        return false;
    }
    // Refreshes after a successful append so that the new row appears in the view.
    gui::BROWSE_REFRESHALL(oBrowse);
    return true;
}

bool DODAJ_SLOG(const gui::ObjectRef& oBrowse)
{
    // The result is dropped: the view is refreshed and the type-ahead cleared on every outcome, so
    // keys pressed during the entry box are not replayed into the window.
    SIFRA_ZASTOJA_CONTROL(oBrowse);
    gui::BROWSE_REFRESHALL(oBrowse);
    gui::CLEAR_TYPEAHEAD();
    return true;
}

bool IZMENI_CARD(gui::GetList& xgetlist, const gui::ObjectRef& oBrowse)
{
    screens::CardFrame c;
    // card_locked takes the record lock; when it fails no card is shown and there is nothing to
    // release.
    if (!screens::card_locked(c))
        return false;
    // The fields sit at rows 1, 3 and 5.5; where a last argument is given it is a picture of five
    // or thirteen digits.
    screens::card_field_at(c, 1, "Šifra ili broj zastoja", "ZBRINV_", " Šifra ili broj zastoja ", "99999");
    screens::card_field_at(c, 3, "Naziv ili opis zastoja", "ZNAZIV_", " Naziv ili tekstualni opis zastoja ");
    screens::card_field_at(c, 5.5, "Barkod zastoja", "ZBARCOD_", " EAN-13 barkod ", "9999999999999");
    screens::card_run(c, "Exit", "KARTICA ZASTOJA NA RADNOJ MAŠINI", xgetlist, oBrowse);
    return true;
}

} // namespace registers::downtime
