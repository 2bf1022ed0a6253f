// The article card.
#include "registers/articles/articles_card.h"

#include "runtime/workarea.h"
#include "screens/card_kit.h"

namespace registers::articles {

// Builds the whole card in one CardFrame, in this order: the lock, then the fields in screen
// order, then the run.
void IZMENI(const gui::ObjectRef& oBrowse, gui::GetList& xgetlist)
{
    screens::CardFrame c;
    // Without the row's lock, or with no row at all, the card is left before any field is added.
    if (!screens::card_locked(c))
        return;
    screens::card_field(c, "ŠIFRA", "ROBS_", " Interna šifra artikla ");
    screens::card_field(c, "NAZIV", "ROBN_", " Interni naziv artikla ");
    screens::card_field(c, "JEDINICA MERE", "MERA_", " Jedinica mere artikla KOM, KGR, LIT...");
    // Only the barcode gets a fifth argument: thirteen 9s, one for each digit of an EAN-13 code.
    screens::card_field(c, "BARKOD", "ROBK_", " Barkod EAN-13 artikla ", "9999999999999");
    screens::card_field(c, "KATALOŠKI BROJ", "DOBK_", " Kataloški broj artikla - Proizvođačeva oznaka ");
    screens::card_field(c, "VRSTA", "STAT_", " Vrsta artikla R,M,P,U,K ");
    screens::card_field(c, "VEZA", "VEZA_", " dobavljač/proizvođač ");
    screens::card_field(c, "FLAG: S, M, Z, P, G", "FLAG_",
                        " Sirovina, Materijal, Zastoj Poluproizvod, Gotov proizvod  ");
    screens::card_field(c, "MAGACIN", "MAGS_", " Šifra magacina 01-99 ");
    // The run comes last, once every field is on the frame.
    screens::card_run(c, "Exit", "KARTICA ARTIKLA", xgetlist, oBrowse);
}

} // namespace registers::articles
