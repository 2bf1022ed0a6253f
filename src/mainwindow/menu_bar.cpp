/*
 * Builds the main window's menu bar as elements appended to the window's element list. MENU_BAR
 * adds the bar itself with id oMenuBar, then the data-mode entry, six drop-downs, KRAJ and the
 * computer caption, in that order. Each drop-down is an entry whose id its following items name as
 * their parent. Every action is wrapped by after, which runs the operation and then leaves the
 * window as it is, refreshes it, or closes it with proc().win.xIZLAZ set for a restart or cleared
 * for the end. A nonzero gate number gives an element a when predicate that asks
 * ADMINISTRATOR___OFF.
 */
#include "mainwindow/menu_bar.h"

#include "app/barcode_formation.h"
#include "app/keyboard.h"
#include "app/process.h"
#include "browsers/archive_browser.h"
#include "browsers/shift_browser.h"
#include "exchange/exchange.h"
#include "mainwindow/administrator.h"
#include "mainwindow/menu_notices.h"
#include "mainwindow/process.h"
#include "manual/manual.h"
#include "platform/osnovka/folders.h"
#include "platform/osnovka/menu_services.h"
#include "platform/osnovka/messages.h"
#include "platform/osnovka/settings.h"
#include "platform/osnovkax/geometry.h"
#include "platform/osnovkax/mode.h"
#include "registers/articles/articles_window.h"
#include "registers/downtime/downtime_window.h"
#include "registers/machines/machines_window.h"
#include "registers/orders/orders_window.h"
#include "registers/workers/workers_groups.h"
#include "registers/workers/workers_window.h"
#include "runtime/files.h"
#include "shifts/crew_rotation.h"
#include "shifts/list_open.h"
#include "shifts/ticket_cleanup.h"
#include "shifts/year_archive.h"

namespace mainwindow {

namespace {

// What the window does when an item's operation has returned.
enum class Then { Nothing, Refresh, Restart, End };

// GetList is captured by reference, so the list must still exist when the item is clicked. call is
// moved in and may be empty, as for KRAJ; then only the follow-up runs.
gui::Action after(gui::GetList& GetList, gui::Action call, Then then)
{
    return [&GetList, call = std::move(call), then] {
        if (call)
            call();
        // Restart and End differ only in xIZLAZ. With true, the window's caller runs the start-up
        // again; with false, the program ends. Both then post DCGUI_EXIT to close the window.
        switch (then) {
        case Then::Nothing:
            break;
        case Then::Refresh:
            // Refresh redraws the list, so values the operation changed are shown.
            gui::DC_GETREFRESH(GetList);
            break;
        case Then::Restart:
        case Then::End:
            proc().win.xIZLAZ = then == Then::Restart;
            gui::DC_READGUIEVENT(gui::DCGUI_EXIT, GetList);
            break;
        }
    };
}

// An n of 0 leaves the template's when as it is. Any other n installs a predicate, holding n by
// value, that calls ADMINISTRATOR___OFF(n) each time it is evaluated.
void gate(gui::Element& e, int n)
{
    if (n != 0)
        e.when = [n] { return ADMINISTRATOR___OFF(n); };
}

// A bar entry: a drop-down (no action) or an entry with its own action.
void entry(gui::GetList& GetList, const std::string& caption, const std::string& id, int n = 0,
           gui::Action action = {})
{
    // Entries hang from oMenuBar, the id MENU_BAR gives the bar. A drop-down passes no action, so
    // its items supply the behaviour. KRAJ, the data-mode entry and the computer caption pass one.
    gui::Element& e = gui::DC_GETTEMPLATE(GetList, gui::DCSUBMENU);
    e.caption = caption;
    e.parent = "oMenuBar";
    e.id = id;
    gate(e, n);
    e.action = std::move(action);
}

void item(gui::GetList& GetList, const std::string& menu, const std::string& caption, int n, gui::Action action)
{
    gui::Element& e = gui::DC_GETTEMPLATE(GetList, gui::DCMENUITEM);
    e.caption = caption;
    e.parent = menu;
    gate(e, n);
    e.action = std::move(action);
}

void separator(gui::GetList& GetList, const std::string& menu)
{
    // A separator is an item with an empty caption, no gate and no action.
    gui::Element& e = gui::DC_GETTEMPLATE(GetList, gui::DCMENUITEM);
    e.caption = "";
    e.parent = menu;
    e.separator = true;
}

void firma(gui::GetList& GetList, const gui::Window& oDlg)
{
    MainWindowState& win = proc().win;
    entry(GetList, "FIRMA", "oMenu_FIRMA");
    item(GetList, "oMenu_FIRMA", "Lokacija Baze podataka programa", 0,
         after(GetList, [] { osnovka::LOKACIJA_PROGRAMA_DATABASE(); }, Then::Nothing));
    separator(GetList, "oMenu_FIRMA");
    // nXhor and nYver are reset to 1350 by 720 each time the bar is built. The full-screen action
    // reads them through proc() when clicked, not when built.
    win.nXhor = 1350;
    win.nYver = 720;
    // oDlg is captured by reference and must outlive the menu. The window is placed again under
    // WINMENU at the current nominal size, and the list is then refreshed.
    item(GetList, "oMenu_FIRMA", "Slika na ceo ekran (Full Screen)", 0, after(GetList, [&oDlg] {
             osnovkax::APP__WIN__REPLACE(oDlg, "WINMENU", static_cast<int>(proc().win.nXhor),
                                         static_cast<int>(proc().win.nYver));
         }, Then::Refresh));
    separator(GetList, "oMenu_FIRMA");
    item(GetList, "oMenu_FIRMA", "Aktiviraj virtuelnu tastaturu", 0,
         after(GetList, [] { app::TASTATURA(); }, Then::Refresh));
}

void podaci(gui::GetList& GetList)
{
    const std::string m = "oMenu_DATA";
    entry(GetList, "PODACI", m);
    item(GetList, m, " * Adresa ERP serverske baze podataka", 2,
         after(GetList, [] { exchange::PODACI_DATABASE_KNJIGOVODSTVA(); }, Then::Refresh));
    separator(GetList, m);
    item(GetList, m, " Slanje arhive kupona na ERP", 1, after(GetList, [] { exchange::ARHIVA_KUPONA_NA_ERP(); }, Then::Nothing));
    separator(GetList, m);
    item(GetList, m, " * Preuzimanje spiska artikala iz ERPa", 2,
         after(GetList, [] { exchange::PREUZIMANJE_SP_ROBE(); }, Then::Nothing));
    item(GetList, m, " * Promena slova spiska artikala iz ERPa", 2,
         after(GetList, [] { shifts::PROMENA_SLOVA(); }, Then::Nothing));
    separator(GetList, m);
    item(GetList, m, " * Formiranje Barkodova iz šifara artikala", 2,
         after(GetList, [] { app::BARKODOVI(); }, Then::Refresh));
    separator(GetList, m);
    item(GetList, m, " Lista Kupona za proizvodni nalog", 1,
         after(GetList, [] { exchange::REPORT_ZA_NALOGE(2, "ALL"); }, Then::Nothing));
    item(GetList, m, " Lista Kupona za proizvodni nalog u smeni", 1,
         after(GetList, [] { exchange::REPORT_ZA_NALOGE(2, "SMENA"); }, Then::Nothing));
    separator(GetList, m);
    item(GetList, m, " Lista Kupona za smenu i sve mašine", 1,
         after(GetList, [] { exchange::REPORT_ZA_SMENU(2, "ALL"); }, Then::Nothing));
    item(GetList, m, " Lista Kupona za smenu i jednu mašinu", 1,
         after(GetList, [] { exchange::REPORT_ZA_SMENU(2, "MASINA"); }, Then::Nothing));
    separator(GetList, m);
    item(GetList, m, " ARHIVIRANJE I ČUVANJE PODATAKA", 1, after(GetList, NOTICE_ARHIVIRANJE, Then::Nothing));
    item(GetList, m, " USB drajv za kopiju podataka", 1, after(GetList, [] { exchange::POSTAVI_USB(); }, Then::Nothing));
    item(GetList, m, " Pošalji podatke na USB drajv", 1, after(GetList, [] { exchange::POSALJI_NA_USB(); }, Then::Nothing));
    separator(GetList, m);
    item(GetList, m, " PREUZIMANJE SA USB DRAJVA", 1, after(GetList, NOTICE_PREUZIMANJE_USB, Then::Nothing));
    const struct {
        const char* caption;
        const char* table;
    } usb[] = {
        {" * Preuzmi sa USB listu mašina", "MASHINE.DBF"}, {" * Preuzmi sa USB listu radnika", "RADNICI.DBF"},
        {" * Preuzmi sa USB listu naloga", "NALOZI.DBF"},  {" * Preuzmi sa USB listu zastoja", "ZASTOJI.DBF"},
        {" * Preuzmi sa USB listu artikala", "SP_ROBE.DBF"}, {" * Preuzmi sa USB arhivu kupona", "KUPON2.DBF"},
    };
    // Each row gives an item that fetches its own DBF file. The table name is copied into a
    // std::string and captured by value, because usb is local to this function and is gone when
    // the item is clicked.
    for (const auto& u : usb) {
        const std::string table = u.table;
        item(GetList, m, u.caption, 2, after(GetList, [table] { exchange::PREUZMI_SA_USB(table); }, Then::Nothing));
    }
}

void registri(gui::GetList& GetList)
{
    const std::string m = "oMenu_1";
    entry(GetList, "REGISTRI", m);
    // The machine, order and worker browsers take false and end with Restart, so the window closes
    // with xIZLAZ set and the start-up runs again. The downtime and article browsers take true and
    // only refresh.
    item(GetList, m, "1. Lista Radnih Mašina", 1, after(GetList, [] { registers::machines::MASHINE_BROWSER(false); }, Then::Restart));
    separator(GetList, m);
    item(GetList, m, "2. Lista Radnih Naloga", 1, after(GetList, [] { registers::orders::NALOZI_BROWSER(false); }, Then::Restart));
    separator(GetList, m);
    item(GetList, m, "3. Lista Rukovaoca Mašinama", 1, after(GetList, [] { registers::workers::RADNICI_BROWSER(false); }, Then::Restart));
    separator(GetList, m);
    item(GetList, m, "4. Lista zastoja u radu Mašina", 1,
         after(GetList, [] { registers::downtime::ZASTOJ___BROWSER(true); }, Then::Refresh));
    separator(GetList, m);
    item(GetList, m, "5. Lista artikala za kupone", 1, after(GetList, [] { registers::articles::ARTIKLI___BROWSER(true); }, Then::Refresh));
}

void pregledi(gui::GetList& GetList)
{
    const std::string m = "oMenu_MOO";
    entry(GetList, "PREGLEDI", m);
    item(GetList, m, " Grupa Kupona (Kuponi za ovu Smenu i Mašinu", 1,
         after(GetList, [] { browsers::smena::BROWSER_KUPONA_SMENA_MASINA(); }, Then::Nothing));
    separator(GetList, m);
    item(GetList, m, " * Arhiva Kupona (Kuponi za sve Smene i Mašine)", 2,
         after(GetList, [] { browsers::arhiva::BROWSER_KUPONA_ARHIVA(); }, Then::Nothing));
}

void administrator(gui::GetList& GetList)
{
    const std::string m = "oMenu_MOD";
    entry(GetList, "* ADMINISTRATOR", m);
    item(GetList, m, " Isključene Operacije u ovom meniju", 0, after(GetList, OPERACIJE, Then::Nothing));
    item(GetList, m, " * Password sistem programa", 1, after(GetList, NILE, Then::Nothing));
    separator(GetList, m);
    item(GetList, m, "DEMO I TEST ARHIVA KUPONA", 1, after(GetList, NOTICE_DEMO_ARHIVA, Then::Nothing));
    // Making or deleting an archive, applying crew-group changes and removing deleted tickets all
    // restart the window. The group-rotation test item is ungated and leaves the window as it is.
    item(GetList, m, " * Napravi Demo-Test arhivu kupona ", 2,
         after(GetList, [] { shifts::KUPONI_U_POSLOVNOJ_GODINI_NAPRAVI("DEMO", true, "A"); }, Then::Restart));
    item(GetList, m, " * Obriši Demo-Test arhivu kupona ", 2,
         after(GetList, [] { shifts::KUPONI_U_POSLOVNOJ_GODINI_OBRISI(); }, Then::Restart));
    separator(GetList, m);
    item(GetList, m, "RADNA ARHIVA KUPONA", 1, after(GetList, NOTICE_RADNA_ARHIVA, Then::Nothing));
    item(GetList, m, " * Napravi Radnu arhivu kupona ", 2,
         after(GetList, [] { shifts::KUPONI_U_POSLOVNOJ_GODINI_NAPRAVI("RADNA", true, "A"); }, Then::Restart));
    item(GetList, m, " * Arhiviraj Radnu arhivu kupona ", 2, after(GetList, NOTICE_ARHIVIRAJ_RADNU, Then::Nothing));
    separator(GetList, m);
    item(GetList, m, " * Promena grupe radnika ", 2, after(GetList, [] { registers::workers::PROMENA_GRUPE_RADNIKA(); }, Then::Restart));
    separator(GetList, m);
    item(GetList, m, " * Promenu grupa po smenama testiraj", 0,
         after(GetList, [] { shifts::GRUPA_START(); }, Then::Nothing));
    item(GetList, m, " * Promenu grupa po smenama primeni", 2,
         after(GetList, [] { shifts::PROMENA_GRUPA_PO_SMENAMA(); }, Then::Restart));
    separator(GetList, m);
    item(GetList, m, " * Ukloni obrisane kupone iz databaze ", 2,
         after(GetList, [] { shifts::UKLONI_OBRISANE_KUPONE(); }, Then::Restart));
}

void help(gui::GetList& GetList)
{
    const std::string m = "oMenu_HELP";
    entry(GetList, "HELP", m);
    item(GetList, m, "Knjiga programa", 1, after(GetList, KNJIGA_PROGRAMA, Then::Nothing));
    separator(GetList, m);
    item(GetList, m, "Skraćeni help", 1, after(GetList, [] { manual::UPUTSTVO(); }, Then::Nothing));
}

} // namespace

std::string HELP_DOCUMENT()
{
    // The / operator joins the program folder and the file name as a filesystem path, and string()
    // gives its native form.
    return (osnovka::program_folder() / "KUPON1.PDF").string();
}

void KNJIGA_PROGRAMA()
{
    const std::string document = HELP_DOCUMENT();
    // A missing file is reported with its full path and STOP, and nothing is opened.
    if (!rt::FILE_EXISTS(document)) {
        osnovka::C__GRESKA("Nema fajla:;" + document, "STOP");
        return;
    }
    osnovka::open_document(document);
}

void MENU_BAR(gui::GetList& GetList, const gui::Window& oDlg)
{
    const app::ProgramStyle& style = app::proc().program.style;
    // This id must match the parent that every entry names.
    gui::Element& bar = gui::DC_GETTEMPLATE(GetList, gui::DCMENUBAR);
    bar.id = "oMenuBar";
    bar.font = style.oci;
    // Black on white; the chosen entry white on blue; the chosen item of a drop-down menu
    // on wine red, its text in the pack's own colour (the set gives none that fits).
    bar.colors = gui::ColorPair{gui::rgb(0, 0, 0), gui::rgb(255, 255, 255)};
    bar.highlight = gui::ColorPair{gui::rgb(255, 255, 255), gui::rgb(66, 150, 230)};
    bar.menu_highlight = gui::ColorPair{gui::kNoColor, gui::rgb(100, 30, 50)};
    bar.menu_font = gui::Font(style.cf);

    // The first entry depends on startup.APLIKACIJA: exactly "ADS" gives the ADS entry, and any
    // other value gives the LOC entry. Both use the id oMenu_ADS.
    if (app::proc().startup.APLIKACIJA == "ADS")
        entry(GetList, "ADS", "oMenu_ADS", 0, after(GetList, [] { osnovkax::ADS_SERVER(); }, Then::Nothing));
    else
        entry(GetList, "LOC", "oMenu_ADS", 0, after(GetList, [] { osnovkax::LOC_SERVER(); }, Then::Nothing));
    firma(GetList, oDlg);
    podaci(GetList);
    registri(GetList);
    pregledi(GetList);
    administrator(GetList);
    help(GetList);
    // KRAJ has no operation of its own. after runs only Then::End, which clears xIZLAZ and closes
    // the window, so the program ends. The entry is gated with 1.
    entry(GetList, "KRAJ", "oMenu_Kraj", 1, after(GetList, {}, Then::End));
    // The computer caption is padded with spaces and set in parentheses; clicking it shows the
    // computer-number notice.
    entry(GetList, "             ( " + app::proc().program.computer + " ) ", "oMenu_Kraj1", 0,
          after(GetList, NOTICE_BROJ_RACUNARA, Then::Nothing));
}

} // namespace mainwindow
