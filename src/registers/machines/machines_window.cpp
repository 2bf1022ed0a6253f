/*
 * Builds and runs the machines register window. The table is opened, then the heading, browse,
 * columns, toolbar buttons and hot keys are attached to one WindowFrame. The window runs to its
 * end and the register is closed. Buttons and keys call the row operations, lists and crew
 * rebuild, each wrapped so the browse is refreshed or repainted afterwards, or the window closed
 * when a delete leaves no register open.
 */
#include "registers/machines/machines_window.h"

#include "app/process.h"
#include "platform/gui/keys.h"
#include "platform/osnovka/messages.h"
#include "registers/frame/barcode_key.h"
#include "registers/machines/machines_card.h"
#include "registers/machines/machines_help.h"
#include "registers/machines/machines_lists.h"
#include "registers/machines/machines_open.h"
#include "registers/machines/machines_ops.h"
#include "registers/machines/machines_rebuild.h"
#include "runtime/workarea.h"
#include "screens/window_kit.h"

namespace registers::machines {

namespace {

void columns(screens::WindowFrame& w)
{
    // Column widths follow the field widths: REBROJ_ 1, OZNAKA_ 10, MNAZIV_ 50, MBRINV_ 5.
    screens::column(w, {"#", 1, "REBROJ_", " Redni broj mašine - na komandnim dugmadima "});
    screens::column(w, {"OZNAKA", 10, "OZNAKA_", " Interna oznaka mašine "});
    screens::column(w, {"NAZIV RADNE MAŠINE", 50, "MNAZIV_", " Proizvođačev naziv mašine "});
    screens::column(w, {"ŠIFRA", 5, "MBRINV_", " Šifra je Inventarski broj mašine kao osnovnog sredstva "});
    screens::column(w, {"BARKOD", 25, "MBARCOD_", " Interni Barkod mašine "});
    screens::column(w, {"KUPONI", 10, "ZUVA_", " Broj kupona koje ima mašina ", " Broj kupona koje ima mašina  "});
}

void toolbar(screens::WindowFrame& w)
{
    // The admin test is the condition given only to the DODAJ and OBRIŠI buttons.
    const auto admin = [] { return app::proc().program.admin; };
    screens::toolbar(w, "oToolBar", 17, 7);
    // The toolbar's font leaves the longest caption no room in its button.
    screens::button(w, "UPUTSTVO", "Uputstvo za rad", [] { VIDI_HELP(); }).font.size -= 3;
    // The lambdas capture the frame by reference; it lives in MASHINE_BROWSER for the whole run,
    // so the reference holds while the window can call them.
    screens::button(w, "DODAJ", "Dodaj novu mašinu na listu raspoloživih radnih mašina",
                    screens::then_refresh(w, [&w] { DODAJ_SLOG(w.oBrowse()); }), admin);
    screens::button(w, "IZMENI", "Izmeni podatke o mašini za izabranu-selektovanu mašinu",
                    screens::then_refresh(w, [&w] { IZMENI(w.GetList, w.oBrowse()); }));
    screens::button(w, "OBRIŠI", "Obriši izabranu-selektovanu mašinu sa liste raspoloživih radnih mašina",
                    screens::then_refresh_or_close(w, [&w] { return BRISI_SLOG(w.oBrowse()); }), admin);
    screens::button(w, "NAZIV", "Pronađi mašinu na listi po zadatom nazivu mašine",
                    screens::then_refresh(w, [&w] { NADJI_NAZIV(w.oBrowse()); }));
    screens::button(w, "ŠIFRA", "Pronađi mašinu na listi po zadatoj šifri (kataloškom broju) mašine",
                    screens::then_refresh(w, [&w] { NADJI_SIFRU(w.oBrowse()); }));
    screens::button(w, "EXIT", "Izlaz iz liste bez preuzimanja mašine u aktivni dokument. [F1] Help",
                    [&w] { screens::close_window(w); });
}

void hot_keys(screens::WindowFrame& w)
{
    screens::help_key(w, [] { VIDI_HELP(); });
    screens::hot_key(w, gui::K_F2, [] { MASINE_IZ_OS(); });
    screens::print_key(w, [] { MASINE_PRINT_LIST(0); });
    screens::hot_key(w, gui::K_F4, screens::then_repaint(w, [] { MASINE_PRINT_LIST1(0); }));
    screens::hot_key(w, gui::K_F5, screens::then_repaint(w, [] { ZUVA_BROJAC(); }));
    // The barcode key takes the machine's code from MBRINV_ and works on MBARCOD_.
    frame::barcode_key(w, [] { return rt::as_text(rt::FIELDGET("MBRINV_")); }, "MBARCOD_");
    // A delete-all whose reopen failed leaves no register to show: the window closes.
    screens::hot_key(w, gui::K_ALT_DEL, screens::then_refresh_or_close(w, [&w] {
            const std::optional<bool> done = BRISI_SVE(w.oBrowse());
            // A declined delete-all (nullopt) counts as done, so the window stays and is
            // refreshed; only false closes it.
            return !done || *done;
    }));
    screens::hot_key(w, gui::K_ALT_F12, screens::then_repaint(w, [] { RADNICI_U_SVE_MASINE(); }));
}

} // namespace

bool MASHINE_BROWSER(bool /*registar*/)
{
    screens::WindowFrame w;
    screens::begin(w);
    // On a refused open, the caller's area is made current again before the notice, and no window
    // is built.
    if (!START_DBF_NTX_SIFARNIKA()) {
        rt::SELECT(w.radno);
        osnovka::S_NET("LISTA RADNIH MAŠINA NEDOSTUPNA");
        return false;
    }
    // The browse starts on the first row in record order, since no index is opened.
    rt::DBGOTOP();
    screens::heading(w, "LISTA RADNIH MAŠINA");
    screens::browse_box(w, 1);
    screens::browse(w, "SIFARNIK1").action = [&w] { gui::DC_GETREFRESH(w.GetList); };   // no pick: a refresh
    columns(w);
    toolbar(w);
    hot_keys(w);
    screens::status_line(w, 21);
    screens::run_window(w, "LISTA RADNIH MAŠINA SA KOJIMA PROGRAM RADI");
    // Runs only after run_window returns, when the window has ended.
    screens::close_register(w);
    return true;
}

} // namespace registers::machines
