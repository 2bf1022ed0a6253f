#include "registers/machines/machines_window.h"

#include "app/process.h"
#include "platform/gui/keys.h"
#include "platform/osnovka/messages.h"
#include "registers/frame/window_kit.h"
#include "registers/machines/machines_card.h"
#include "registers/machines/machines_help.h"
#include "registers/machines/machines_lists.h"
#include "registers/machines/machines_open.h"
#include "registers/machines/machines_ops.h"
#include "registers/machines/machines_rebuild.h"
#include "runtime/workarea.h"

namespace registers::machines {

namespace {

void columns(frame::WindowFrame& w)
{
    frame::column(w, {"#", 1, "REBROJ_", " Redni broj mašine - na komandnim dugmadima "});
    frame::column(w, {"OZNAKA", 10, "OZNAKA_", " Interna oznaka mašine "});
    frame::column(w, {"NAZIV RADNE MAŠINE", 50, "MNAZIV_", " Proizvođačev naziv mašine "});
    frame::column(w, {"ŠIFRA", 5, "MBRINV_", " Šifra je Inventarski broj mašine kao osnovnog sredstva "});
    frame::column(w, {"BARKOD", 25, "MBARCOD_", " Interni Barkod mašine "});
    frame::column(w, {"KUPONI", 10, "ZUVA_", " Broj kupona koje ima mašina ", " Broj kupona koje ima mašina  "});
}

void toolbar(frame::WindowFrame& w)
{
    const auto admin = [] { return app::proc().program.admin; };
    frame::toolbar(w, "oToolBar", 17, 7);
    // The toolbar's font leaves the longest caption no room in its button.
    frame::button(w, "UPUTSTVO", "Uputstvo za rad", [] { VIDI_HELP(); }).font.size -= 3;
    frame::button(w, "DODAJ", "Dodaj novu mašinu na listu raspoloživih radnih mašina",
                  frame::then_refresh(w, [&w] { DODAJ_SLOG(w.oBrowse()); }), admin);
    frame::button(w, "IZMENI", "Izmeni podatke o mašini za izabranu-selektovanu mašinu",
                  frame::then_refresh(w, [&w] { IZMENI(w.GetList, w.oBrowse()); }));
    frame::button(w, "OBRIŠI", "Obriši izabranu-selektovanu mašinu sa liste raspoloživih radnih mašina",
                  frame::then_refresh_or_close(w, [&w] { return BRISI_SLOG(w.oBrowse()); }), admin);
    frame::button(w, "NAZIV", "Pronađi mašinu na listi po zadatom nazivu mašine",
                  frame::then_refresh(w, [&w] { NADJI_NAZIV(w.oBrowse()); }));
    frame::button(w, "ŠIFRA", "Pronađi mašinu na listi po zadatoj šifri (kataloškom broju) mašine",
                  frame::then_refresh(w, [&w] { NADJI_SIFRU(w.oBrowse()); }));
    frame::button(w, "EXIT", "Izlaz iz liste bez preuzimanja mašine u aktivni dokument. [F1] Help",
                  [&w] { frame::close_window(w); });
}

void hot_keys(frame::WindowFrame& w)
{
    frame::help_key(w, [] { VIDI_HELP(); });
    frame::hot_key(w, gui::K_F2, [] { MASINE_IZ_OS(); });
    frame::print_key(w, [] { MASINE_PRINT_LIST(0); });
    frame::hot_key(w, gui::K_F4, frame::then_repaint(w, [] { MASINE_PRINT_LIST1(0); }));
    frame::hot_key(w, gui::K_F5, frame::then_repaint(w, [] { ZUVA_BROJAC(); }));
    frame::barcode_key(w, [] { return rt::as_text(rt::FIELDGET("MBRINV_")); }, "MBARCOD_");
    // A delete-all whose reopen failed leaves no register to show: the window closes.
    frame::hot_key(w, gui::K_ALT_DEL, frame::then_refresh_or_close(w, [&w] {
        const std::optional<bool> done = BRISI_SVE(w.oBrowse());
        return !done || *done;
    }));
    frame::hot_key(w, gui::K_ALT_F12, frame::then_repaint(w, [] { RADNICI_U_SVE_MASINE(); }));
}

} // namespace

bool MASHINE_BROWSER(bool /*registar*/)
{
    frame::WindowFrame w;
    frame::begin(w);
    if (!START_DBF_NTX_SIFARNIKA()) {
        rt::SELECT(w.radno);
        osnovka::S_NET("LISTA RADNIH MAŠINA NEDOSTUPNA");
        return false;
    }
    rt::DBGOTOP();
    frame::heading(w, "LISTA RADNIH MAŠINA");
    frame::browse_box(w, 1);
    frame::browse(w, "SIFARNIK1").action = [&w] { gui::DC_GETREFRESH(w.GetList); };   // no pick: a refresh
    columns(w);
    toolbar(w);
    hot_keys(w);
    frame::status_line(w, 21);
    frame::run_window(w, "LISTA RADNIH MAŠINA SA KOJIMA PROGRAM RADI");
    frame::close_register(w);
    return true;
}

} // namespace registers::machines
