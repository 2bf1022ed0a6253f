/*
 * Builds and runs the work-order card. Once card_locked holds the record lock, the card gets the
 * order's designation, barcode and number, five date fields with a popup calendar, and a finished
 * checkbox tied to FLAG_. card_run then shows the card and releases the lock. Ticking the box
 * stamps today's date into DATUMZZ_, and clearing it blanks that date.
 */
#include "registers/orders/orders_card.h"

#include <string>

#include "app/process.h"
#include "platform/osnovka/window.h"
#include "runtime/date.h"
#include "runtime/workarea.h"
#include "screens/card_kit.h"

namespace registers::orders {

namespace {

void date_at(screens::CardFrame& c, double row, const std::string& caption, const std::string& field,
             const std::string& tooltip)
{
    gui::Element& e = screens::card_field_at(c, row, caption, field, tooltip);
    e.width = 20;
    e.popup_date = true;
}

} // namespace

bool IZMENI(gui::GetList& xgetlist, const gui::ObjectRef& oBrowse)
{
    screens::CardFrame c;
    // There is no card when there is no row or the lock is refused; the caller gets false.
    if (!screens::card_locked(c))
        return false;
    screens::card_field_at(c, 1, "OZNAKA NALOGA", "NALOGO_", " Interna pogonska oznaka naloga ");
    // Thirteen nines accept digits only, the length of an EAN-13 code.
    screens::card_field_at(c, 3.5, "BARCOD NALOGA", "NALOGB_", " Barkod EAN-13 odštampan na nalogu ", "9999999999999");
    screens::card_field_at(c, 5.5, "BROJ NALOGA", "NALOG_", " Knjigovodstveni broj dokumenta radnog naloga  ");
    // Set before the date fields are added, so their popups get this caption.
    gui::DC_GETPOPUPCAPTION(gui::Font("10.Marlett"), "u");
    date_at(c, 7.5, "DATUM NALOGA", "DATUM_", " Knjigovodstveni datum dokumenta radnog naloga ");
    date_at(c, 10.5, "DATUM POČETKA NALOGA (PLANSKI)", "DATUMP_", " Datum početka proizvodnje po ovom nalogu ");
    date_at(c, 12.5, "DATUM ZAVRŠETKA NALOGA (PLANSKI)", "DATUMZ_", " Datum završetka proizvodnje po ovom nalogu ");
    date_at(c, 15.5, "DATUM POČETKA NALOGA (STVARNI)", "DATUMPP_", " Datum početka proizvodnje po ovom nalogu ");
    date_at(c, 17.5, "DATUM ZAVRŠETKA NALOGA (STVARNI)", "DATUMZZ_", " Datum završetka proizvodnje po ovom nalogu ");

    gui::Element& done = gui::DC_GETTEMPLATE(c.GetList, gui::DCCHECKBOX);
    done.caption = "NALOG JE ZAVRŠEN";
    done.id = "oZAVRSEN";
    // c.row moves too, so anything placed after the checkbox continues below row 20.5.
    done.row = c.row = 20.5;
    done.col = 1;
    done.font = osnovka::FONT_CODEPAGE(11, "Consolas", 238, true);
    done.colors = gui::ColorPair{gui::rgb(100, 30, 50), gui::kNoColor};
    done.tooltip = " Čekiraj kada je Proizvodni nalog završen ";
    done.pointer = app::proc().program.style.base.aCUR;
    done.link = gui::DC_GETANCHORCB(c.alias, "FLAG_");
    done.action = [&c] {
        // FLAG_ is read back through the card's alias, the same one the checkbox is anchored to.
        const bool finished = rt::as_logical(rt::FIELDGET(c.alias, "FLAG_"));
        // rt::Date() is a blank date, so unticking clears DATUMZZ_.
        rt::FIELDPUT(c.alias, "DATUMZZ_", finished ? rt::DATE() : rt::Date());
        // Refreshes the card so the DATUMZZ_ field shows the new value.
        gui::DC_GETREFRESH(c.GetList);
    };
    screens::card_run(c, "OK", "KARTICA RADNOG NALOGA", xgetlist, oBrowse);
    // true once the card has run, whatever was changed on it.
    return true;
}

} // namespace registers::orders
