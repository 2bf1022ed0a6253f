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
#include "registers/frame/barcode_key.h"
#include "runtime/text.h"
#include "runtime/workarea.h"
#include "screens/picker_window.h"
#include "screens/window_kit.h"

namespace registers::articles {

namespace {

// Reads the field through the alias SIFARNIK1, so the result comes from the register whatever area
// is current, and turns it into text; the print-mark column and result_of rely on this.
std::string field_text(const char* field) { return rt::as_text(rt::FIELDGET("SIFARNIK1", field)); }

void columns(screens::WindowFrame& w)
{
    // The print-mark column shows ZNAK_ trimmed and drawn in the Marlett symbol font rather than
    // as ordinary text.
    screens::column(w, {.caption = "Print", .width = 2, .tooltip = " Print: Oznaka za štampanje ",
                        .message = " Print: Oznaka za štampanje [F2]",
                        .value = [] { return rt::Value(rt::ALLTRIM(field_text("ZNAK_"))); },
                        .font = gui::Font("22.Marlett Bold")});
    // The other columns are bound to a field by name: caption, width, field and tooltip, with a
    // separate status message for some.
    screens::column(w, {"OB", 2, "MAGS_", " OB: Šifra objekta magacina 01-99 "});
    screens::column(w, {"ŠIFRA", 5, "ROBS_", " ŠIFRA: Šifra artikla "});
    screens::column(w, {"NAZIV", 25, "ROBN_", " NAZIV: Naziv artikla ", " NAZIV: naziv artikla "});
    screens::column(w, {"BARKOD", 13, "ROBK_", " BARKOD: Barkod artikla EAN-13 "});
    screens::column(w, {"JMR", 3, "MERA_", " JMR: Jedinica mere ", " JMR: Jedinica mere  "});
    screens::column(w, {"KATALOŠKI BROJ", 25, "DOBK_", " KATALOŠKI BROJ artikla ", " KATALOŠKI BROJ artikla  "});
    screens::column(w, {"RMPUK", 10, "STAT_", " RMPUK: Roba, Materijal, Proizvod, Usluga, Komisiona roba "});
    screens::column(w, {"FLAG", 10, "FLAG_", " FLAG: Kupon Flag artikla S,M,Z,P,G "});
}

// The result once the dialog has closed: the row the window stood on; picked only when
// a choose action closed it on a row that exists.
ArticlePick result_of(const screens::PickerWindow& win)
{
    ArticlePick pick;
    // When the register's table is no longer open, as after a deletion whose reopen failed, the
    // pick is returned blank and not picked.
    if (!rt::USED("SIFARNIK1"))
        return pick;
    rt::SELECT("SIFARNIK1");
    // izlaz comes from the window and is combined with EOF_, so a choice on an empty table or past
    // the last row does not count as picked.
    pick.picked = win.izlaz && !rt::EOF_();
    pick.ROBS_ = field_text("ROBS_");
    pick.ROBK_ = field_text("ROBK_");
    pick.ROBN_ = field_text("ROBN_");
    pick.MERA_ = field_text("MERA_");
    // The table is closed here, after its fields have been copied, so the caller never has to
    // close SIFARNIK1.
    rt::DBCLOSEAREA();
    return pick;
}

} // namespace

std::optional<ArticlePick> ARTIKLI___BROWSER(bool registar)
{
    screens::PickerWindow win;
    screens::WindowFrame& w = win.w;
    // begin stores the caller's area in w.radno; each way out of this function selects that area
    // again.
    screens::begin(w);
    if (!START_DBF_NTX_SIFARNIKA()) {
        // Selects the caller's area again before returning without a window.
        rt::SELECT(w.radno);
        // The register's window names its list after the open's notice; the card's picker adds
        // nothing to it: a pick given up in the wait box ends with that one notice.
        if (registar)
            osnovka::S_NET("LISTA ARTIKALA NEDOSTUPNA");
        return std::nullopt;
    }
    // The view starts on the first row of the controlling order, which the open set to the name
    // order.
    rt::DBGOTOP();

    // Only the add, edit and delete buttons are given this predicate; the find, warehouse and exit
    // buttons are not.
    const auto admin = [] { return app::proc().program.admin; };
    // The same action is bound to PREUZMI and to a choice in the view, so both end the dialog the
    // same way.
    const gui::Action choose = win.take();
    w.HOR = 85;
    // PREUZMI is as high as a finger (2.2 rows, 45 px and more); the list starts below it.
    w.VER = 14.8;
    screens::heading(w, "LISTA ARTIKALA");
    // PREUZMI sits at the right edge: its column is the window width 85 less its own width 12,
    // which is 73.
    screens::push_button(w, "PREUZMI", 0, w.HOR - 12, 12, 2.2, "Preuzmi izabrani artikal u kupon", choose);
    // The view box begins at row 2.2, the button's height, so the list lies just under PREUZMI.
    screens::browse_box(w, 2.2);
    screens::browse(w, "SIFARNIK1", 30).action = choose;
    columns(w);
    screens::toolbar(w, "oToolBar", 17, 7);
    screens::button(w, "DODAJ", "DODAJ: Dodaj novu stavku",
                    screens::then_refresh(w, [&w] { DODAJ_SLOG(w.oBrowse()); }), admin);
    screens::button(w, "IZMENI", "IZMENI: Izmeni podatke u stavci",
                    screens::then_refresh(w, [&w] { IZMENI(w.oBrowse(), w.GetList); }), admin);
    screens::button(w, "OBRIŠI", "OBRIŠI: Obriši izabranu-selektovanu stavku",
                    screens::then_refresh_or_close(w, [&w] { return BRISI_SLOG(w.oBrowse()); }), admin);
    screens::button(w, "NAZIV", "NAZIV: Pronađi po zadatom nazivu",
                    screens::then_refresh(w, [&w] { NADJI_NAZIV(w.oBrowse()); }));
    screens::button(w, "ŠIFRA", "ŠIFRA: Pronađi po zadatoj šifri",
                    screens::then_refresh(w, [&w] { NADJI_SIFRU(w.oBrowse()); }));
    screens::button(w, "MAGACIN", "MAGACIN: Samo artikli iz zadatog amgacina: šifra 01 do 99.  Šifra 00 svi magacini",
                    screens::then_refresh(w, [&w] { MAGACIN(w.oBrowse()); }));
    screens::button(w, "EXIT", "EXIT: [Esc] Izlaz, [F1] Help ", [&w] { screens::close_window(w); });
    screens::help_key(w, VIDI_HELP);
    // The mark keys repaint the view after changing ZNAK_, so the Print column shows the new marks
    // at once.
    screens::hot_key(w, gui::K_F2, screens::then_repaint(w, [&w] { ZNAK(w.oBrowse()); }));
    screens::hot_key(w, gui::K_F8, screens::then_repaint(w, [&w] { ZNAK_UPISI_SVI(w.oBrowse()); }));
    screens::hot_key(w, gui::K_F9, screens::then_repaint(w, [&w] { ZNAK_OBRISI_SVI(w.oBrowse()); }));
    // Passes 0, the report-engine path; ARTIKLI_PRINT_LIST makes the window's work area current
    // again itself.
    screens::print_key(w, [] { ARTIKLI_PRINT_LIST(0); });
    // The barcode key is given the current row's ROBS_ as its source and ROBK_ as the field to
    // write.
    frame::barcode_key(w, [] { return field_text("ROBS_"); }, "ROBK_");
    screens::status_line(w, 21);
    // The title is a callable, so the row count in parentheses is built from SIFARNIK1 whenever
    // the window asks for it.
    screens::run_window(w, [] { return "LISTA ARTIKALA ZA KUPONE  (" + screens::count_text("SIFARNIK1") + " )"; });

    // Runs after the dialog has closed but while SIFARNIK1 may still be open; it reads the row and
    // closes the table.
    ArticlePick pick = result_of(win);
    // result_of can leave SIFARNIK1's area selected, so the caller's area is selected last.
    rt::SELECT(w.radno);
    return pick;
}

} // namespace registers::articles
