#include "registers/downtime/downtime_window.h"

#include "platform/gui/keys.h"
#include "platform/osnovka/messages.h"
#include "registers/downtime/downtime_card.h"
#include "registers/downtime/downtime_lists.h"
#include "registers/downtime/downtime_open.h"
#include "registers/downtime/downtime_ops.h"
#include "registers/downtime/downtime_table.h"
#include "registers/frame/window_kit.h"
#include "runtime/files.h"
#include "runtime/workarea.h"

namespace registers::downtime {

namespace {

struct WindowState {
    frame::WindowFrame w;
    bool registar = true;
    std::vector<rt::Value> aRet{false, std::string("*"), std::string("*"), std::string("*")};

    // The current row as the result; picked only when there is a row to take.
    void take(bool picked)
    {
        rt::SELECT("SIFARNIK1");
        aRet = {picked && !rt::EOF_(), rt::FIELDGET("ZBRINV_"), rt::FIELDGET("ZNAZIV_"), rt::FIELDGET("ZBARCOD_")};
        frame::close_window(w);
    }
};

void picker_toolbar(WindowState& s)
{
    frame::WindowFrame& w = s.w;
    frame::toolbar(w, "oToolBar", 17, 5);
    frame::button(w, "PREUZMI", "Preuzmi izabranu-selektovanu stavku u aktivni dokument", [&s] { s.take(true); });
    frame::button(w, "NAZIV", "Pronađi stavku na listi po zadatom nazivu",
                  frame::then_refresh(w, [&w] { NADJI_NAZIV(w.oBrowse()); }));
    frame::button(w, "ŠIFRA", "Pronađi stavku na listi po zadatoj šifri",
                  frame::then_refresh(w, [&w] { NADJI_SIFRU(w.oBrowse()); }));
    frame::button(w, "HELP", "[F1] Help", frame::then_refresh(w, [] { VIDI_HELP(); }));
    frame::button(w, "EXIT", "Izlaz iz liste.", [&s] { s.take(false); });
}

void register_toolbar(WindowState& s)
{
    frame::WindowFrame& w = s.w;
    const auto registar = [&s] { return s.registar; };
    frame::toolbar(w, "oToolBar", 17, 8);
    frame::button(w, "DODAJ", "Dodaj novu stavku na listu", frame::then_refresh(w, [&w] { DODAJ_SLOG(w.oBrowse()); }),
                  registar);
    frame::button(w, "IZMENI", "Izmeni podatke za izabranu-selektovanu stavku",
                  frame::then_refresh(w, [&w] { IZMENI_CARD(w.GetList, w.oBrowse()); }), registar);
    frame::button(w, "OBRIŠI", "Obriši izabranu-selektovanu stavku sa liste",
                  frame::then_refresh_or_close(w, [&w] { return BRISI_SLOG(w.oBrowse()); }), registar);
    frame::button(w, "NAZIV", "Pronađi stavku na listi po zadatom nazivu",
                  frame::then_refresh(w, [&w] { NADJI_NAZIV(w.oBrowse()); }));
    frame::button(w, "ŠIFRA", "Pronađi stavku na listi po zadatoj šifri",
                  frame::then_refresh(w, [&w] { NADJI_SIFRU(w.oBrowse()); }));
    frame::button(w, "PRINT", "Štampanje liste zastoja sa nazivima i barkodovima", [] { ZASTOJI_PRINT_LIST(0); });
    frame::button(w, "KUPON", "Uz svaki zastoj upiši broj kupona koji sadrže taj zastoj", [] { ZUVA_BROJAC(); });
    frame::button(w, "EXIT", "Izlaz iz liste. [F1] Help", [&s] { s.take(false); });
}

} // namespace

std::optional<std::vector<rt::Value>> ZASTOJ___BROWSER(bool registar)
{
    WindowState s;
    s.registar = registar;
    frame::WindowFrame& w = s.w;
    frame::begin(w);
    if (!rt::FILE_EXISTS("ZASTOJI.DBF"))
        ZASTOJI_DBF();
    if (!frame::open_register(START_DBF_NTX_SIFARNIKA, w.radno, "Spisak nedostupan"))
        return std::nullopt;
    rt::DBGOTOP();
    frame::heading(w, "LISTA ZASTOJA PROIZVODNIH RADNIH MAŠINA");
    frame::browse_box(w, 1);
    frame::browse(w, "SIFARNIK1").action = [&s] { s.take(true); };
    frame::column(w, {"ŠIFRA", 5, "ZBRINV_", " Šifra zastoja "});
    frame::column(w, {"NAZIV ZASTOJA RADNE MAŠINE", 50, "ZNAZIV_", " Interni naziv-opis zastoja "});
    frame::column(w, {"BARKOD ZASTOJA", 25, "ZBARCOD_", " Interni Barkod zastoja "});
    frame::column(w, {"KUPONI", 10, "ZUVA_", " Broj kupona koje ima zastoj ", " Broj kupona koje ima zastoj  "});
    if (registar)
        register_toolbar(s);
    else
        picker_toolbar(s);
    frame::help_key(w, [] { VIDI_HELP(); });
    frame::barcode_key(w, [] { return rt::as_text(rt::FIELDGET("ZBRINV_")); }, "ZBARCOD_");
    frame::print_key(w, [] { ZASTOJI_PRINT_LIST(0); });
    frame::hot_key(w, gui::K_F5, [] { ZUVA_BROJAC(); });
    frame::status_line(w, 21);
    frame::run_window(w, "LISTA ZASTOJA RADNIH MAŠINA");
    frame::close_register(w);
    return s.aRet;
}

} // namespace registers::downtime
