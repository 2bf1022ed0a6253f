// The article card.
#include "registers/articles/articles_card.h"

#include "registers/frame/card_kit.h"
#include "runtime/workarea.h"

namespace registers::articles {

void IZMENI(const gui::ObjectRef& oBrowse, gui::GetList& xgetlist)
{
    if (rt::EOF_())
        return;
    frame::CardFrame c;
    frame::card_begin(c);
    frame::card_field(c, "ŠIFRA", "ROBS_", " Interna šifra artikla ");
    frame::card_field(c, "NAZIV", "ROBN_", " Interni naziv artikla ");
    frame::card_field(c, "JEDINICA MERE", "MERA_", " Jedinica mere artikla KOM, KGR, LIT...");
    frame::card_field(c, "BARKOD", "ROBK_", " Barkod EAN-13 artikla ", "9999999999999");
    frame::card_field(c, "KATALOŠKI BROJ", "DOBK_", " Kataloški broj artikla - Proizvođačeva oznaka ");
    frame::card_field(c, "VRSTA", "STAT_", " Vrsta artikla R,M,P,U,K ");
    frame::card_field(c, "VEZA", "VEZA_", " dobavljač/proizvođač ");
    frame::card_field(c, "FLAG: S, M, Z, P, G", "FLAG_",
                      " Sirovina, Materijal, Zastoj Poluproizvod, Gotov proizvod  ");
    frame::card_field(c, "MAGACIN", "MAGS_", " Šifra magacina 01-99 ");
    frame::card_exit(c, "Exit");
    frame::RUN_CARD(c, "KARTICA ARTIKLA", xgetlist, oBrowse);
}

} // namespace registers::articles
