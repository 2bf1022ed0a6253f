#include "browsers/shift_browser.h"

#include "app/admin_marker.h"
#include "app/list_users.h"
#include "app/process.h"
#include "app/table_open.h"
#include "app/ticket_tables.h"
#include "browsers/admin_card.h"
#include "browsers/browser_help.h"
#include "browsers/shift_print.h"
#include "browsers/ticket_ops.h"
#include "platform/gui/keys.h"
#include "platform/osnovka/folders.h"
#include "platform/osnovka/messages.h"
#include "platform/osnovka/temp.h"
#include "runtime/error.h"
#include "registers/machines/machines_lookup.h"
#include "runtime/files.h"
#include "runtime/text.h"
#include "runtime/workarea.h"
#include "screens/window_kit.h"
#include "shifts/list_close.h"
#include "shifts/list_open.h"

namespace browsers::smena {

namespace tf = app::tf;

namespace {

using rt::as_text;
using rt::FIELDGET;

constexpr const char* kMask = "9,999,999.99";   // maska

// The window's ticket order: an index file in this program's temporary folder, one name
// for the program's run.
const std::string& order_file()
{
    static const std::string file = osnovka::GDE_TMP("K1");
    return file;
}

rt::Value quantity(const char* field) { return rt::TRANSFORM(rt::as_number(FIELDGET("SIFARNIK1", field)), kMask); }

void columns(screens::WindowFrame& w)
{
    screens::column(w, {"KUPON", 1, "ZNAK_", "", " Vrsta Kupona: B,S,M,Z,P,G,E "});
    screens::column(w, {"NAZIV ARTIKLA SIROVINA ILI MATERIJALA;ILI OPIS ZASTOJA NA MAŠINI ILI;"
                        "NAZIV ARTIKLA POLUPROIZVODA ILI PROIZVODA",
                        50, tf::name(tf::MAT_NAME_), "", " Naziv artikla odnosno operacije "});
    screens::column(w, {"Šifra", 5, tf::name(tf::MAT_ID_), "", " Šifra artikla  "});
    screens::column(w, {"Jmr", 3, tf::name(tf::MAT_MER_), "", " Jedinica mere "});
    screens::column(w, {"Količina;Primljeno;Proizvedeno", 12, "", "",
                        " Primljena količina materijala ili Proizvedena količina proizvoda ",
                        [] { return quantity(tf::name(tf::MAT_QTU_)); }});
    screens::column(w, {"Količina;Preostalo;ili Škart", 12, "", "",
                        " Preostala količina materijala ili količina škarta proizvoda ",
                        [] { return quantity(tf::name(tf::MAT_QTO_)); }});
    screens::column(w, {"Količina;Utrošeno;            ", 12, "", "",
                        " Utrošena količina materijala ili Proizvedena količina Proizvoda ",
                        [] { return quantity(tf::name(tf::MAT_QTI_)); }});
    screens::column(w, {"Datum;Primljeno;Proizvedeno", 12, tf::name(tf::MAT_DATE_), "",
                        " Datum prijema materijala ili završetka proizvodnje "});
    screens::column(w, {"Vreme;Primljeno;Proizvedeno", 12, tf::name(tf::MAT_TIME_), "",
                        " Vreme prijema materijala ili završetka proizvodnje "});
    // The columns up to the time stand whole in view, each as wide as its heading and
    // its widest value need; the name takes the rest. The columns after the time are
    // reached by scrolling sideways.
    gui::DC_GETLISTSET(w.GetList).in_view = true;
    screens::column(w, {"Pogonska oznaka ili opis;Proizvodnog radnog naloga", 30, tf::name(tf::PRO_NALO_), "",
                        " Pogonska oznaka proizvodnog naloga (opis)  "});
    screens::column(w, {"RBR", 3, "", " Redni Broj Kupona ", "", [] {
                            return rt::Value(std::to_string(static_cast<long>(rt::as_number(FIELDGET("SIFARNIK1", "ZUVA_")))));
                        }});
    screens::column(w, {"UUID", 4, "", " UUID broj datum--smena--mašina ", "", [] {
                            return rt::Value(rt::RIGHT(as_text(FIELDGET("SIFARNIK1", tf::name(tf::UUIDSMENE_))), 4));
                        }});
    screens::column(w, {"I", 1, tf::name(tf::INIT_), " I=X Kupon je inicijalni-fiksni (Init) "});
    screens::column(w, {"D", 1, "FLAG_", " D=Y Kupon je obrisan (Delete) "});
    // The last four columns explain themselves by their tooltips only.
    for (auto e = w.GetList.rbegin(); e != w.GetList.rbegin() + 4; ++e)
        e->message.clear();
}

void toolbar(screens::WindowFrame& w)
{
    const auto admin = [] { return app::proc().program.admin; };
    const auto repaint_focus = [&w] {
        gui::BROWSE_REFRESHALL(w.oBrowse());
        gui::SET_FOCUS(w.oBrowse());
    };
    const auto refresh_focus = [&w] {
        gui::BROWSE_REFRESHALL(w.oBrowse());
        gui::DC_GETREFRESH(w.GetList);
        gui::SET_FOCUS(w.oBrowse());
    };
    screens::toolbar(w, "oToolBar", 19, 7);
    screens::button(w, "DODAJ", "Dodaj novi kupon na listu kupona smena-mašina", [&w, repaint_focus] {
          KUPON_DUPLIRAJ(w.GetList);
          repaint_focus();
    }, admin);
    screens::button(w, "IZMENI", "Izmeni podatke u izabranom kuponu ", [refresh_focus] {
          if (lock_current_ticket()) {
              KUPON_CARD_EDIT(true);
              rt::SELECT("SIFARNIK1");
              rt::DBUNLOCK();
          }
          refresh_focus();
    }, admin);
    screens::button(w, "OBRIŠI", "Obriši izabrani kupon ", [&w, repaint_focus] {
          KUPON_BRISI(w.GetList);
          repaint_focus();
    }, admin);
    screens::button(w, "VIDI", "Vidi sve podatke upisane u izabrani kupon", [refresh_focus] {
          KUPON_CARD_EDIT(false);
          refresh_focus();
    });
    screens::button(w, "ŠTAMPAJ", " Štampaj KUPON karticu ili LISTU KUPONA ", [refresh_focus] {
          REPORT___ZA_SMENU(2, "MASINA");
          refresh_focus();
    });
    const gui::Action help = [refresh_focus] {
        VIDI_HELP();
        refresh_focus();
    };
    screens::button(w, "HELP", " Uputstvo za rad ", help).key = gui::K_F1;
    screens::button(w, "EXIT", "Izlaz ", [&w] { screens::close_window(w); });
    screens::help_key(w, help);
}

} // namespace

std::string header_line(const std::string& brojmasine)
{
    return "Grupa:  " + as_text(FIELDGET(tf::name(tf::SEF_ID_))) + "  Smena:  "
           + std::to_string(static_cast<long>(rt::as_number(FIELDGET(tf::name(tf::SMENA_))))) + "  Datum:  "
           + rt::DTOC(rt::as_date(FIELDGET(tf::name(tf::SMEND_)))) + "  Mašina:  " + brojmasine + "  oznaka:  "
           + rt::ALLTRIM(as_text(FIELDGET(tf::name(tf::MAS_ID_))));
}

bool START_CREATE_KUPON1()
{
    if (!rt::FILE_EXISTS("KUPON1.DBF")) {
        osnovka::C_GRESKA("RADNI KUPONI ZA OVU SMENU-MAŠINU NISU FORMIRANI;"
                          "RESTARTUJ PROGRAM RADI FORMIRANJA RADNIH KUPONA",
                          "STOP :: KUPON1.DBF", "", "G3");
        return false;
    }
    // Shared: other programs start, save and archive their lists beside this window for as
    // long as it stays open. A table held for a moment is waited for.
    if (!app::USE_WAITING("KUPON1", {.alias = "SIFARNIK1", .shared = true}, "RADNI KUPONI ZA SMENU-MAŠINU")) {
        if (rt::last_error_kind() == rt::ErrorKind::Foreign)
            app::FOREIGN_FILE_BOX("KUPON1", "RADNI KUPONI ZA SMENU-MAŠINU");
        else
            osnovka::S_NET("RADNI KUPONI ZA SMENU-MAŠINU");
        return false;
    }
    // The ticket order lives in an index of this program's own: no other program reads it,
    // and no index of the data folder is written.
    if (!rt::INDEX_ON({{"ZUVA_", order_file()}}, true)) {
        osnovka::C__GRESKA("Indeks radnih kupona nije napravljen:;" + rt::last_error(), "KUPON1.NTX");
        close_list();
        return false;
    }
    // Other programs' lists in the working list are theirs: only this program's list shows.
    const std::string own = rt::ALLTRIM(app::own_list());
    rt::DBSETFILTER([own] { return !own.empty() && rt::ALLTRIM(as_text(FIELDGET(tf::name(tf::UUIDSMENE_)))) == own; });
    rt::DBGOTOP();
    return true;
}

void close_list()
{
    if (rt::SELECT("SIFARNIK1"))
        rt::DBCLOSEAREA();
    rt::FERASE(order_file() + ".NTX");
}

std::string own_tickets_count()
{
    const int area = rt::AREA("SIFARNIK1");
    if (area == 0)
        return "0";
    rt::AreaKeeper keep;
    rt::SELECT(area);
    const std::uint32_t recno = rt::RECNO();
    const long n = rt::COUNT();
    rt::DBGOTO(recno);
    return std::to_string(n);
}

bool BROWSER_KUPONA_SMENA_MASINA(int nn)
{
    screens::WindowFrame w;
    w.VER = 17;
    screens::begin(w);
    if (nn == 1 && !shifts::START_LISTE_KUPON())
        return false;
    if (!START_CREATE_KUPON1()) {
        rt::SELECT(w.radno);
        osnovka::S_NET("* RADNI KUPONI ZA SMENU-MAŠINU *");
        return false;
    }
    // The downtime tickets' minutes follow from their times at every opening, the
    // material tickets' spent quantities from their received and left quantities.
    // Each under its record lock; a ticket another program writes now gets its numbers
    // from that program's write.
    for (rt::DBGOTOP(); !rt::EOF_(); rt::DBSKIP()) {
        if (!rt::RLOCK())
            continue;
        ticket_numbers();
        rt::DBUNLOCK();
    }
    rt::DBCOMMIT();
    rt::DBGOTOP();
    const std::string brojmasine = registers::machines::machine_button(as_text(FIELDGET(tf::name(tf::MAS_ID_))));
    rt::SELECT("SIFARNIK1");

    screens::heading(w, "RADNI KUPONI ZA AKTIVNU SMENU-MAŠINU");
    gui::Element& header = gui::DC_GETTEMPLATE(w.GetList, gui::DCSAYGET);
    header.caption = header_line(brojmasine);
    header.row = 1;
    header.col = 2;
    header.font = gui::Font("10.Verdana Bold");
    header.colors = gui::ColorPair{10, gui::kNoColor};
    screens::browse_box(w, 2);
    // Moving along the tickets or choosing one changes nothing else in the window.
    screens::browse(w, "SIFARNIK1").row_change = {};
    columns(w);
    app::proc().program.admin = app::ADMIN_MARKER_ON();
    toolbar(w);
    screens::status_line(w, 23);
    screens::run_window(w, [] { return "RADNI KUPONI ZA AKTIVNU SMENU-MAŠINU (" + own_tickets_count() + ")"; });

    close_list();
    int brojac_pokusaja = 0;
    shifts::END_LISTE_KUPON(brojac_pokusaja);
    rt::SELECT(w.radno);
    return true;
}

} // namespace browsers::smena
