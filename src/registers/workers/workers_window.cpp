#include "registers/workers/workers_window.h"

#include "platform/gui/keys.h"
#include "platform/osnovka/messages.h"
#include "registers/frame/window_kit.h"
#include "registers/workers/workers_card.h"
#include "registers/workers/workers_help.h"
#include "registers/workers/workers_import.h"
#include "registers/workers/workers_lists.h"
#include "registers/workers/workers_open.h"
#include "registers/workers/workers_ops.h"
#include "runtime/text.h"
#include "runtime/workarea.h"

namespace registers::workers {

namespace {

void columns(frame::WindowFrame& w)
{
    frame::column(w, {"PREZIME I IME RADNIKA", 30, "RNAZIV_", " Prezime i ime radnika, predradnika, poslovođe "});
    frame::column(w, {"G", 1, "G0_", " Grupa radnika A,B,C,D, koja formira smenu "});
    frame::column(w, {"S", 1, "O0_", " Status radnika R=Rukovalac mašinom, S=Šef smene "});
    frame::column(w, {"ŠIFRA", 5, "RBR_", " Šifra je interni broj radnika iz registra radnika firme "});
    frame::column(w, {"BARKOD", 25, "RBARCOD_", " Interni Barkod radnika "});
    frame::column(w, {"KUPONI", 10, "ZUVA_", " Broj kupona koje ima radnik ", " Broj kupona koje ima radnik  "});
    for (int m = 1; m <= 4; ++m)
        frame::column(w, {"MAŠINA " + std::to_string(m), 10, "MASINA" + std::to_string(m) + "_",
                          " Mašina na kojoj radnik radi ", " Mašina na kojoj radnik radi  "});
}

void upper_toolbar(frame::WindowFrame& w)
{
    frame::toolbar(w, "oToolBar1", 17, 6);
    frame::button(w, "UPUTSTVO", "Uputstvo za rad sa listom radnika", [] { VIDI_HELP(); });
    frame::button(w, "DODAJ", "Dodaj novog radnika na listu radnika",
                  frame::then_refresh(w, [&w] { DODAJ_SLOG(w.oBrowse()); }));
    frame::button(w, "IZMENI", "Izmeni podatke o radniku za izabranog-selektovanog radnika",
                  frame::then_refresh(w, [&w] { IZMENI(w.GetList, w.oBrowse()); }));
    frame::button(w, "OBRIŠI", "Obriši izabranog-selektovanog radnika sa liste radnika",
                  frame::then_refresh_or_close(w, [&w] { return BRISI_SLOG(w.oBrowse()); }));
    frame::button(w, "IME", "Pronađi radnika na listi po zadatom nazivu radnika",
                  frame::then_refresh(w, [] { NADJI_NAZIV(); }));
    frame::button(w, "ŠIFRA", "Pronađi radnika na listi po zadatoj šifri radnika",
                  frame::then_refresh(w, [] { NADJI_SIFRU(); }));
}

void lower_toolbar(frame::WindowFrame& w)
{
    frame::toolbar(w, "oToolBar2", 20, 8);
    filter_buttons(w, w.BS);
    frame::button(w, "EXIT", "Izlaz iz liste bez preuzimanja radnika u aktivni dokument",
                  [&w] { frame::close_window(w); });
}

void hot_keys(frame::WindowFrame& w)
{
    frame::help_key(w, [] { VIDI_HELP(); });
    frame::hot_key(w, gui::K_F2, [&w] {
        RADNICI_IZ_REGISTRA();
        frame::close_window(w);
    });
    frame::print_key(w, [] { RADNICI_PRINT_LIST(0); });
    frame::hot_key(w, gui::K_F5, [] { ZUVA_BROJAC(); });
    frame::hot_key(w, gui::K_ALT_DEL, [&w] {
        if (BRISI_SVE(w.oBrowse()) == false)
            frame::close_window(w);
    });
    frame::barcode_key(w, [] { return rt::STRZERO(rt::as_number(rt::FIELDGET("RBR_")), 5); }, "RBARCOD_");
}

} // namespace

void filter_buttons(frame::WindowFrame& w, double width)
{
    const auto add = [&w, width](const std::string& caption, const std::string& message, std::function<void()> op) {
        frame::button(w, caption, message, [&w, op = std::move(op)] {
            op();
            gui::SET_FOCUS(w.oBrowse());
        }).width = width;
    };
    add("S", "Napravi Listu za Šefove grupa - Šefove smena [S]", [&w] { OZNAKA_STATUSA("S", w.oBrowse()); });
    add("R", "Napravi Listu za Rukovaoce mašinama [R]", [&w] { OZNAKA_STATUSA("R", w.oBrowse()); });
    for (const std::string letter : {"A", "B", "C", "D"})
        add(letter, "Napravi Listu za grupu [" + letter + "] - Grupa radnika koja formira smenu ",
            [&w, letter] { JEDNA_GRUPA(letter, w.oBrowse()); });
    add("SVI", " Svi radnici ", [&w] { SVE_GRUPE(w.oBrowse()); });
}

std::optional<std::vector<rt::Value>> RADNICI_BROWSER(bool /*registar*/)
{
    frame::WindowFrame w;
    frame::begin(w);
    if (!frame::open_register(START_DBF_NTX_SIFARNIKA, w.radno, "Spisak radnika nedostupan"))
        return std::nullopt;
    rt::DBGOTOP();
    frame::heading(w, "LISTA RADNIKA NA RADNIM MAŠINAMA");
    frame::browse_box(w, 1);
    frame::browse(w, "SIFARNIK1").action = [&w] { gui::DC_GETREFRESH(w.GetList); };
    columns(w);
    upper_toolbar(w);
    lower_toolbar(w);
    hot_keys(w);
    frame::status_line(w, 24);
    frame::run_window(w, "LISTA RADNIKA NA RADNIM MAŠINAMA");
    frame::close_register(w, true);
    return std::vector<rt::Value>{};
}

} // namespace registers::workers
