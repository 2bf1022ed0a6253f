// The articles register window (also the article picker of the ticket card).
#include "registers/articles/articles_window.h"

#include "app/process.h"
#include "platform/gui/keys.h"
#include "platform/osnovka/messages.h"
#include "registers/articles/articles_card.h"
#include "registers/articles/articles_help.h"
#include "registers/articles/articles_lists.h"
#include "registers/articles/articles_ops.h"
#include "registers/articles/articles_table.h"
#include "registers/frame/picker_window.h"
#include "registers/frame/window_kit.h"
#include "runtime/text.h"
#include "runtime/workarea.h"

namespace registers::articles {

namespace {

std::string field_text(const char* field) { return rt::as_text(rt::FIELDGET("SIFARNIK1", field)); }

void columns(frame::WindowFrame& w)
{
    frame::column(w, {.caption = "Print", .width = 2, .tooltip = " Print: Oznaka za štampanje ",
                      .message = " Print: Oznaka za štampanje [F2]",
                      .value = [] { return rt::Value(rt::ALLTRIM(field_text("ZNAK_"))); },
                      .font = gui::Font("22.Marlett Bold")});
    frame::column(w, {"OB", 2, "MAGS_", " OB: Šifra objekta magacina 01-99 "});
    frame::column(w, {"ŠIFRA", 5, "ROBS_", " ŠIFRA: Šifra artikla "});
    frame::column(w, {"NAZIV", 25, "ROBN_", " NAZIV: Naziv artikla ", " NAZIV: naziv artikla "});
    frame::column(w, {"BARKOD", 13, "ROBK_", " BARKOD: Barkod artikla EAN-13 "});
    frame::column(w, {"JMR", 3, "MERA_", " JMR: Jedinica mere ", " JMR: Jedinica mere  "});
    frame::column(w, {"KATALOŠKI BROJ", 25, "DOBK_", " KATALOŠKI BROJ artikla ", " KATALOŠKI BROJ artikla  "});
    frame::column(w, {"RMPUK", 10, "STAT_", " RMPUK: Roba, Materijal, Proizvod, Usluga, Komisiona roba "});
    frame::column(w, {"FLAG", 10, "FLAG_", " FLAG: Kupon Flag artikla S,M,Z,P,G "});
}

// The result once the dialog has closed: the row the window stood on; picked only when
// a choose action closed it on a row that exists.
ArticlePick result_of(const frame::PickerWindow& win)
{
    ArticlePick pick;
    if (!rt::USED("SIFARNIK1"))
        return pick;
    rt::SELECT("SIFARNIK1");
    pick.picked = win.izlaz && !rt::EOF_();
    pick.ROBS_ = field_text("ROBS_");
    pick.ROBK_ = field_text("ROBK_");
    pick.ROBN_ = field_text("ROBN_");
    pick.MERA_ = field_text("MERA_");
    rt::DBCLOSEAREA();
    return pick;
}

} // namespace

std::optional<ArticlePick> ARTIKLI___BROWSER(bool /*registar*/)
{
    frame::PickerWindow win;
    frame::WindowFrame& w = win.w;
    frame::begin(w);
    if (!START_DBF_NTX_SIFARNIKA()) {
        rt::SELECT(w.radno);
        osnovka::S_NET("LISTA ARTIKALA NEDOSTUPNA");
        return std::nullopt;
    }
    rt::DBGOTOP();

    const auto admin = [] { return app::proc().program.admin; };
    const gui::Action choose = win.take();
    w.HOR = 85;
    // PREUZMI is as high as a finger (2.2 rows, 45 px and more); the list starts below it.
    w.VER = 14.8;
    frame::heading(w, "LISTA ARTIKALA");
    frame::push_button(w, "PREUZMI", 0, w.HOR - 12, 12, 2.2, "Preuzmi izabrani artikal u kupon", choose);
    frame::browse_box(w, 2.2);
    frame::browse(w, "SIFARNIK1", 30).action = choose;
    columns(w);
    frame::toolbar(w, "oToolBar", 17, 7);
    frame::button(w, "DODAJ", "DODAJ: Dodaj novu stavku",
                  frame::then_refresh(w, [&w] { DODAJ_SLOG(w.oBrowse()); }), admin);
    frame::button(w, "IZMENI", "IZMENI: Izmeni podatke u stavci",
                  frame::then_refresh(w, [&w] { IZMENI(w.oBrowse(), w.GetList); }), admin);
    frame::button(w, "OBRIŠI", "OBRIŠI: Obriši izabranu-selektovanu stavku",
                  frame::then_refresh_or_close(w, [&w] { return BRISI_SLOG(w.oBrowse()); }), admin);
    frame::button(w, "NAZIV", "NAZIV: Pronađi po zadatom nazivu",
                  frame::then_refresh(w, [&w] { NADJI_NAZIV(w.oBrowse()); }));
    frame::button(w, "ŠIFRA", "ŠIFRA: Pronađi po zadatoj šifri",
                  frame::then_refresh(w, [&w] { NADJI_SIFRU(w.oBrowse()); }));
    frame::button(w, "MAGACIN", "MAGACIN: Samo artikli iz zadatog amgacina: šifra 01 do 99.  Šifra 00 svi magacini",
                  frame::then_refresh(w, [&w] { MAGACIN(w.oBrowse()); }));
    frame::button(w, "EXIT", "EXIT: [Esc] Izlaz, [F1] Help ", [&w] { frame::close_window(w); });
    frame::help_key(w, VIDI_HELP);
    frame::hot_key(w, gui::K_F2, frame::then_repaint(w, [&w] { ZNAK(w.oBrowse()); }));
    frame::hot_key(w, gui::K_F8, frame::then_repaint(w, [&w] { ZNAK_UPISI_SVI(w.oBrowse()); }));
    frame::hot_key(w, gui::K_F9, frame::then_repaint(w, [&w] { ZNAK_OBRISI_SVI(w.oBrowse()); }));
    frame::print_key(w, [] { ARTIKLI_PRINT_LIST(0); });
    frame::barcode_key(w, [] { return field_text("ROBS_"); }, "ROBK_");
    frame::status_line(w, 21);
    frame::run_window(w, [] { return "LISTA ARTIKALA ZA KUPONE  (" + frame::count_text("SIFARNIK1") + " )"; });

    ArticlePick pick = result_of(win);
    rt::SELECT(w.radno);
    return pick;
}

} // namespace registers::articles
