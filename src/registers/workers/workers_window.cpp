/*
 * Builds and runs the workers register window over the SIFARNIK1 area. It has a table view of the
 * worker columns, and an upper toolbar for help, add, edit, delete and the finds. A lower toolbar
 * holds the filter buttons and EXIT, and hot keys cover import (F2), print, the ticket count (F5),
 * delete all and the barcode. The handlers act on the current area and get the view from
 * w.oBrowse(), so the window is built only after the open has succeeded. The picker shares
 * filter_buttons and passes its own width.
 */
#include "registers/workers/workers_window.h"

#include "platform/gui/keys.h"
#include "platform/osnovka/messages.h"
#include "registers/frame/barcode_key.h"
#include "registers/workers/workers_card.h"
#include "registers/workers/workers_help.h"
#include "registers/workers/workers_import.h"
#include "registers/workers/workers_lists.h"
#include "registers/workers/workers_open.h"
#include "registers/workers/workers_ops.h"
#include "runtime/text.h"
#include "runtime/workarea.h"
#include "screens/window_kit.h"

namespace registers::workers {

namespace {

void columns(screens::WindowFrame& w)
{
    screens::column(w, {"PREZIME I IME RADNIKA", 30, "RNAZIV_", " Prezime i ime radnika, predradnika, poslovođe "});
    screens::column(w, {"G", 1, "G0_", " Grupa radnika A,B,C,D, koja formira smenu "});
    screens::column(w, {"S", 1, "O0_", " Status radnika R=Rukovalac mašinom, S=Šef smene "});
    screens::column(w, {"ŠIFRA", 5, "RBR_", " Šifra je interni broj radnika iz registra radnika firme "});
    screens::column(w, {"BARKOD", 25, "RBARCOD_", " Interni Barkod radnika "});
    screens::column(w, {"KUPONI", 10, "ZUVA_", " Broj kupona koje ima radnik ", " Broj kupona koje ima radnik  "});
    // The four machine columns MAŠINA 1 to MAŠINA 4 show MASINA1_ to MASINA4_ in turn.
    for (int m = 1; m <= 4; ++m)
        screens::column(w, {"MAŠINA " + std::to_string(m), 10, "MASINA" + std::to_string(m) + "_",
                            " Mašina na kojoj radnik radi ", " Mašina na kojoj radnik radi  "});
}

void upper_toolbar(screens::WindowFrame& w)
{
    screens::toolbar(w, "oToolBar1", 17, 6);
    screens::button(w, "UPUTSTVO", "Uputstvo za rad sa listom radnika", [] { VIDI_HELP(); });
    screens::button(w, "DODAJ", "Dodaj novog radnika na listu radnika",
                    screens::then_refresh(w, [&w] { DODAJ_SLOG(w.oBrowse()); }));
    screens::button(w, "IZMENI", "Izmeni podatke o radniku za izabranog-selektovanog radnika",
                    screens::then_refresh(w, [&w] { IZMENI(w.GetList, w.oBrowse()); }));
    screens::button(w, "OBRIŠI", "Obriši izabranog-selektovanog radnika sa liste radnika",
                    screens::then_refresh_or_close(w, [&w] { return BRISI_SLOG(w.oBrowse()); }));
    screens::button(w, "IME", "Pronađi radnika na listi po zadatom nazivu radnika",
                    screens::then_refresh(w, [] { NADJI_NAZIV(); }));
    screens::button(w, "ŠIFRA", "Pronađi radnika na listi po zadatoj šifri radnika",
                    screens::then_refresh(w, [] { NADJI_SIFRU(); }));
}

void lower_toolbar(screens::WindowFrame& w)
{
    screens::toolbar(w, "oToolBar2", 20, 8);
    filter_buttons(w, w.BS);
    screens::button(w, "EXIT", "Izlaz iz liste bez preuzimanja radnika u aktivni dokument",
                    [&w] { screens::close_window(w); });
}

void hot_keys(screens::WindowFrame& w)
{
    screens::help_key(w, [] { VIDI_HELP(); });
    // The window closes after F2 in every case; an import that got past its question has already
    // closed every table, SIFARNIK1 too.
    screens::hot_key(w, gui::K_F2, [&w] {
          RADNICI_IZ_REGISTRA();
          screens::close_window(w);
    });
    // The print key passes 0, so the report-engine list is made, not the plain-text one.
    screens::print_key(w, [] { RADNICI_PRINT_LIST(0); });
    screens::hot_key(w, gui::K_F5, [] { ZUVA_BROJAC(); });
    // Only an explicit false (register not reopened) closes the window; nullopt (declined) and
    // true leave it open.
    screens::hot_key(w, gui::K_ALT_DEL, [&w] {
          if (BRISI_SVE(w.oBrowse()) == false)
              screens::close_window(w);
    });
    // The barcode key builds from RBR_ as five digits (42 gives "00042"), the same source that add
    // and import use, and names RBARCOD_ as its field.
    frame::barcode_key(w, [] { return rt::STRZERO(rt::as_number(rt::FIELDGET("RBR_")), 5); }, "RBARCOD_");
}

} // namespace

void filter_buttons(screens::WindowFrame& w, double width)
{
    // Each filter button runs its operation and then gives focus back to the table view.
    const auto add = [&w, width](const std::string& caption, const std::string& message, std::function<void()> op) {
        screens::button(w, caption, message, [&w, op = std::move(op)] {
              op();
              gui::SET_FOCUS(w.oBrowse());
        }).width = width;
    };
    add("S", "Napravi Listu za Šefove grupa - Šefove smena [S]", [&w] { OZNAKA_STATUSA("S", w.oBrowse()); });
    add("R", "Napravi Listu za Rukovaoce mašinama [R]", [&w] { OZNAKA_STATUSA("R", w.oBrowse()); });
    // Each group button captures its own copy of letter, so every button filters its own group.
    for (const std::string letter : {"A", "B", "C", "D"})
        add(letter, "Napravi Listu za grupu [" + letter + "] - Grupa radnika koja formira smenu ",
            [&w, letter] { JEDNA_GRUPA(letter, w.oBrowse()); });
    add("SVI", " Svi radnici ", [&w] { SVE_GRUPE(w.oBrowse()); });
}

std::optional<std::vector<rt::Value>> RADNICI_BROWSER(bool /*registar*/)
{
    screens::WindowFrame w;
    screens::begin(w);
    // When the register cannot be opened, no window is shown and nullopt is returned.
    if (!screens::open_register(START_DBF_NTX_SIFARNIKA, w.radno, "Spisak radnika nedostupan"))
        return std::nullopt;
    // The view starts on the first row in G0_+RNAZIV_ order.
    rt::DBGOTOP();
    screens::heading(w, "LISTA RADNIKA NA RADNIM MAŠINAMA");
    screens::browse_box(w, 1);
    // Moving in the view refreshes the window's GetList to the new row.
    screens::browse(w, "SIFARNIK1").action = [&w] { gui::DC_GETREFRESH(w.GetList); };
    columns(w);
    upper_toolbar(w);
    lower_toolbar(w);
    hot_keys(w);
    screens::status_line(w, 24);
    screens::run_window(w, "LISTA RADNIKA NA RADNIM MAŠINAMA");
    screens::close_register(w, true);
    // A window that ran returns an empty list; a failed open is the only case that returns
    // nullopt.
    return std::vector<rt::Value>{};
}

} // namespace registers::workers
