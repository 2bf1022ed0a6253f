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

void order_columns(frame::WindowFrame& w)
{
    frame::column(w, {"OZNAKA RADNOG NALOGA", 30, "NALOGO_", " Na primer naziv poručioca proizvoda "});
    frame::column(w, {"BARCOD NALOGA", 13, "NALOGB_", " EAN-13 barcod dokumenta radnog naloga "});
    frame::column(w, {"BROJ NALOGA ", 20, "NALOG_", " Knjigovodstveni Broj dokumenta radnog naloga "});
    frame::column(w, {"DATUM NALOGA", 10, "DATUM_", " Knjigovodstveni Datum dokumenta radnog naloga "});
}

std::optional<std::vector<rt::Value>> NALOZI_BROWSER(bool /*registar*/)
{
    frame::WindowFrame w;
    frame::begin(w);
    if (!START_DBF_NTX_SIFARNIKA()) {
        rt::SELECT(w.radno);
        osnovka::S_NET("LISTA RADNIH NALOGA NEDOSTUPNA");
        return std::nullopt;
    }
    rt::DBGOTOP();
    frame::heading(w, "LISTA RADNIH NALOGA");
    frame::browse_box(w, 1);
    frame::browse(w, "SIFARNIK1").action = [&w] { gui::DC_GETREFRESH(w.GetList); };
    order_columns(w);

    frame::toolbar(w, "oToolBar", 17, 7);
    frame::button(w, "UPUTSTVO", "Uputstvo za rad", [] { VIDI_HELP(); });
    frame::button(w, "DODAJ", "Dodaj novi nalog na listu radnih naloga",
                  frame::then_refresh(w, [&w] { DODAJ_SLOG(w.oBrowse()); }));
    frame::button(w, "IZMENI", "Izmeni podatke o nalogu za izabrani nalog",
                  frame::then_refresh(w, [&w] { IZMENI(w.GetList, w.oBrowse()); }));
    frame::button(w, "OBRIŠI", "Obriši izabrani nalog iz liste radnih naloga",
                  frame::then_refresh_or_close(w, [&w] { return BRISI_SLOG(w.oBrowse()); }));
    frame::button(w, "NAZIV", "Pronađi nalog na listi po zadatom nazivu naloga",
                  frame::then_refresh(w, [&w] { NADJI_NAZIV(w.oBrowse()); }));
    frame::button(w, "BROJ", "Pronađi nalog na listi po zadatom broju naloga",
                  frame::then_refresh(w, [&w] { NADJI_SIFRU(w.oBrowse()); }));
    frame::button(w, "EXIT", "Izlaz iz liste naloga. [F1] Help", [&w] { frame::close_window(w); });

    frame::help_key(w, [] { VIDI_HELP(); });
    frame::hot_key(w, gui::K_F2, [] { NALOZI_IZ_ERP(); });
    frame::print_key(w, [] { NALOZI_PRINT_LIST(0); });
    frame::hot_key(w, gui::K_F5, [] { ZUVA_BROJAC(); });
    frame::hot_key(w, gui::K_ALT_DEL, [&w] {
        if (BRISI_SVE(w.oBrowse()) == false)
            frame::close_window(w);
    });
    frame::status_line(w, 21);
    frame::run_window(w, "LISTA RADNIH NALOGA SA KOJIMA PROGRAM RADI");
    frame::close_register(w);
    return std::vector<rt::Value>{};
}

} // namespace registers::orders
