/*
 * Builds and runs the work-order register window. NALOZI_BROWSER opens SIFARNIK1 first and stops
 * with a notice if that fails. Otherwise it puts the view on the first row and adds the columns it
 * shares with the picker, a seven-button toolbar and the hot keys. It then runs the dialog until
 * the window closes. Buttons that change rows are wrapped in then_refresh, or
 * then_refresh_or_close for the delete, so the view is redrawn afterwards; close_register runs
 * after the dialog ends.
 */
#include "registers/orders/orders_window.h"

#include "platform/gui/keys.h"
#include "platform/osnovka/messages.h"
#include "registers/orders/orders_card.h"
#include "registers/orders/orders_help.h"
#include "registers/orders/orders_lists.h"
#include "registers/orders/orders_open.h"
#include "registers/orders/orders_ops.h"
#include "runtime/workarea.h"

namespace registers::orders {

// Column widths are 30, 13, 20 and 10. NALOG_ is stored as 12 characters but is shown 20 wide.
void order_columns(screens::WindowFrame& w)
{
    screens::column(w, {"OZNAKA RADNOG NALOGA", 30, "NALOGO_", " Na primer naziv poručioca proizvoda "});
    screens::column(w, {"BARCOD NALOGA", 13, "NALOGB_", " EAN-13 barcod dokumenta radnog naloga "});
    screens::column(w, {"BROJ NALOGA ", 20, "NALOG_", " Knjigovodstveni Broj dokumenta radnog naloga "});
    screens::column(w, {"DATUM NALOGA", 10, "DATUM_", " Knjigovodstveni Datum dokumenta radnog naloga "});
}

std::optional<std::vector<rt::Value>> NALOZI_BROWSER(bool /*registar*/)
{
    screens::WindowFrame w;
    screens::begin(w);
    // On failure w.radno, the caller's area, is selected again before the notice.
    if (!START_DBF_NTX_SIFARNIKA()) {
        rt::SELECT(w.radno);
        osnovka::S_NET("LISTA RADNIH NALOGA NEDOSTUPNA");
        return std::nullopt;
    }
    rt::DBGOTOP();
    screens::heading(w, "LISTA RADNIH NALOGA");
    screens::browse_box(w, 1);
    // Choosing a row here only refreshes the gets. Unlike the picker, it takes nothing out.
    screens::browse(w, "SIFARNIK1").action = [&w] { gui::DC_GETREFRESH(w.GetList); };
    order_columns(w);

    // 7 buttons follow: UPUTSTVO, DODAJ, IZMENI, OBRIŠI, NAZIV, BROJ and EXIT.
    screens::toolbar(w, "oToolBar", 17, 7);
    screens::button(w, "UPUTSTVO", "Uputstvo za rad", [] { VIDI_HELP(); });
    screens::button(w, "DODAJ", "Dodaj novi nalog na listu radnih naloga",
                    screens::then_refresh(w, [&w] { DODAJ_SLOG(w.oBrowse()); }));
    screens::button(w, "IZMENI", "Izmeni podatke o nalogu za izabrani nalog",
                    screens::then_refresh(w, [&w] { IZMENI(w.GetList, w.oBrowse()); }));
    screens::button(w, "OBRIŠI", "Obriši izabrani nalog iz liste radnih naloga",
                    screens::then_refresh_or_close(w, [&w] { return BRISI_SLOG(w.oBrowse()); }));
    screens::button(w, "NAZIV", "Pronađi nalog na listi po zadatom nazivu naloga",
                    screens::then_refresh(w, [&w] { NADJI_NAZIV(w.oBrowse()); }));
    screens::button(w, "BROJ", "Pronađi nalog na listi po zadatom broju naloga",
                    screens::then_refresh(w, [&w] { NADJI_SIFRU(w.oBrowse()); }));
    screens::button(w, "EXIT", "Izlaz iz liste naloga. [F1] Help", [&w] { screens::close_window(w); });

    screens::help_key(w, [] { VIDI_HELP(); });
    screens::hot_key(w, gui::K_F2, [] { NALOZI_IZ_ERP(); });
    // Argument 0 selects FR_LISTA, the report preview, rather than the text list.
    screens::print_key(w, [] { NALOZI_PRINT_LIST(0); });
    screens::hot_key(w, gui::K_F5, [] { ZUVA_BROJAC(); });
    // Only a held false closes the window. nullopt (declined) and true both leave it open, because
    // the comparison is true only when the optional holds false.
    screens::hot_key(w, gui::K_ALT_DEL, [&w] {
          if (BRISI_SVE(w.oBrowse()) == false)
              screens::close_window(w);
    });
    screens::status_line(w, 21);
    screens::run_window(w, "LISTA RADNIH NALOGA SA KOJIMA PROGRAM RADI");
    screens::close_register(w);
    // An empty list, unlike nullopt, tells the caller that the window ran.
    return std::vector<rt::Value>{};
}

} // namespace registers::orders
