/*
 * Builds the downtime-reason window, either as the register opened from the menu or as the ticket
 * card's picker. WindowState holds the window frame, the mode and the four-value result. take
 * fills the result from the current row of SIFARNIK1 and closes the window; the view's choice,
 * PREUZMI and both EXIT buttons end through it. The table is created when missing, opened with its
 * index, shown in four columns and closed by close_register before the result is returned.
 */
#include "registers/downtime/downtime_window.h"

#include "platform/gui/keys.h"
#include "platform/osnovka/messages.h"
#include "registers/downtime/downtime_card.h"
#include "registers/downtime/downtime_lists.h"
#include "registers/downtime/downtime_open.h"
#include "registers/downtime/downtime_ops.h"
#include "registers/downtime/downtime_table.h"
#include "registers/frame/barcode_key.h"
#include "runtime/files.h"
#include "runtime/workarea.h"
#include "screens/window_kit.h"

namespace registers::downtime {

namespace {

struct WindowState {
    screens::WindowFrame w;
    bool registar = true;
    // Until take runs, the result is false with "*" for code, name and barcode; a window that
    // closes any other way returns these values.
    std::vector<rt::Value> aRet{false, std::string("*"), std::string("*"), std::string("*")};

    // The current row as the result; picked only when there is a row to take.
    void take(bool picked)
    {
        // Selected through the alias, so the fields come from the register whatever area is
        // current.
        rt::SELECT("SIFARNIK1");
        // picked is combined with EOF_, so a take on an empty list or past the last row counts as
        // not taken, yet the fields are still read.
        aRet = {picked && !rt::EOF_(), rt::FIELDGET("ZBRINV_"), rt::FIELDGET("ZNAZIV_"), rt::FIELDGET("ZBARCOD_")};
        screens::close_window(w);
    }
};

void picker_toolbar(WindowState& s)
{
    screens::WindowFrame& w = s.w;
    screens::toolbar(w, "oToolBar", 17, 5);
    // PREUZMI exists only in the picker; in the register window a row is taken only by the view's
    // choice.
    screens::button(w, "PREUZMI", "Preuzmi izabranu-selektovanu stavku u aktivni dokument", [&s] { s.take(true); });
    screens::button(w, "NAZIV", "Pronađi stavku na listi po zadatom nazivu",
                    screens::then_refresh(w, [&w] { NADJI_NAZIV(w.oBrowse()); }));
    screens::button(w, "ŠIFRA", "Pronađi stavku na listi po zadatoj šifri",
                    screens::then_refresh(w, [&w] { NADJI_SIFRU(w.oBrowse()); }));
    screens::button(w, "HELP", "[F1] Help", screens::then_refresh(w, [] { VIDI_HELP(); }));
    screens::button(w, "EXIT", "Izlaz iz liste.", [&s] { s.take(false); });
}

void register_toolbar(WindowState& s)
{
    screens::WindowFrame& w = s.w;
    // The add, edit and delete buttons get this predicate; it reads s.registar, which is always
    // true here because this toolbar is built only in register mode.
    const auto registar = [&s] { return s.registar; };
    screens::toolbar(w, "oToolBar", 17, 8);
    screens::button(w, "DODAJ", "Dodaj novu stavku na listu",
                    screens::then_refresh(w, [&w] { DODAJ_SLOG(w.oBrowse()); }), registar);
    screens::button(w, "IZMENI", "Izmeni podatke za izabranu-selektovanu stavku",
                    screens::then_refresh(w, [&w] { IZMENI_CARD(w.GetList, w.oBrowse()); }), registar);
    screens::button(w, "OBRIŠI", "Obriši izabranu-selektovanu stavku sa liste",
                    screens::then_refresh_or_close(w, [&w] { return BRISI_SLOG(w.oBrowse()); }), registar);
    screens::button(w, "NAZIV", "Pronađi stavku na listi po zadatom nazivu",
                    screens::then_refresh(w, [&w] { NADJI_NAZIV(w.oBrowse()); }));
    screens::button(w, "ŠIFRA", "Pronađi stavku na listi po zadatoj šifri",
                    screens::then_refresh(w, [&w] { NADJI_SIFRU(w.oBrowse()); }));
    // PRINT passes 0, so ZASTOJI_PRINT_LIST goes to the report preview rather than the text file.
    screens::button(w, "PRINT", "Štampanje liste zastoja sa nazivima i barkodovima", [] { ZASTOJI_PRINT_LIST(0); });
    screens::button(w, "KUPON", "Uz svaki zastoj upiši broj kupona koji sadrže taj zastoj", [] { ZUVA_BROJAC(); });
    screens::button(w, "EXIT", "Izlaz iz liste. [F1] Help", [&s] { s.take(false); });
}

} // namespace

std::optional<std::vector<rt::Value>> ZASTOJ___BROWSER(bool registar)
{
    WindowState s;
    s.registar = registar;
    screens::WindowFrame& w = s.w;
    screens::begin(w);
    // A missing table is created before either open path runs.
    if (!rt::FILE_EXISTS("ZASTOJI.DBF"))
        ZASTOJI_DBF();
    // The register's window names its list after the open's notice; the card's picker adds
    // nothing to it: a pick given up in the wait box ends with that one notice.
    const bool opened = registar ? screens::open_register(START_DBF_NTX_SIFARNIKA, w.radno, "Spisak nedostupan")
                                 : START_DBF_NTX_SIFARNIKA();
    // On a refused open the caller's area is selected again and no result is returned.
    if (!opened) {
        rt::SELECT(w.radno);
        return std::nullopt;
    }
    // The view starts on the first row in code order, the index set by the open.
    rt::DBGOTOP();
    screens::heading(w, "LISTA ZASTOJA PROIZVODNIH RADNIH MAŠINA");
    screens::browse_box(w, 1);
    // Choosing a row in the view takes it as picked in both modes.
    screens::browse(w, "SIFARNIK1").action = [&s] { s.take(true); };
    screens::column(w, {"ŠIFRA", 5, "ZBRINV_", " Šifra zastoja "});
    screens::column(w, {"NAZIV ZASTOJA RADNE MAŠINE", 50, "ZNAZIV_", " Interni naziv-opis zastoja "});
    screens::column(w, {"BARKOD ZASTOJA", 25, "ZBARCOD_", " Interni Barkod zastoja "});
    screens::column(w, {"KUPONI", 10, "ZUVA_", " Broj kupona koje ima zastoj ", " Broj kupona koje ima zastoj  "});
    if (registar)
        register_toolbar(s);
    else
        picker_toolbar(s);
    screens::help_key(w, [] { VIDI_HELP(); });
    frame::barcode_key(w, [] { return rt::as_text(rt::FIELDGET("ZBRINV_")); }, "ZBARCOD_");
    screens::print_key(w, [] { ZASTOJI_PRINT_LIST(0); });
    // F5 runs the ticket counter in both modes, while the KUPON button exists only in the register
    // toolbar.
    screens::hot_key(w, gui::K_F5, [] { ZUVA_BROJAC(); });
    screens::status_line(w, 21);
    screens::run_window(w, "LISTA ZASTOJA RADNIH MAŠINA");
    // The table is closed only after the dialog has ended, after take has read the fields.
    screens::close_register(w);
    // Returned also when take never ran, with the starting not-taken values.
    return s.aRet;
}

} // namespace registers::downtime
