#include "transfer/menu_bar.h"

#include "app/process.h"
#include "platform/gui/dialog.h"
#include "platform/osnovka/checked_program.h"
#include "platform/osnovka/folders.h"
#include "platform/osnovka/menu_services.h"
#include "platform/osnovka/messages.h"
#include "platform/osnovka/program.h"
#include "platform/osnovka/settings.h"
#include "platform/osnovka/trusted_files.h"
#include "platform/osnovkax/mode.h"
#include "platform/vuzuzozuv/database.h"
#include "runtime/files.h"
#include "transfer/main_window.h"
#include "transfer/process.h"

namespace transfer {

namespace {

std::string in_program_folder(const std::string& name)
{
    return osnovka::GDE_EXE() + "\\" + name;
}

// A program of the suite's own file name on this platform.
std::string program_file(const std::string& name)
{
#ifdef _WIN32
    return name + ".EXE";
#else
    return name;
#endif
}

// Starts a companion program with no arguments, from its file as judged: the program folder
// is writable by every terminal user, so one that another user can have put or changed is
// refused with a box that says why. `missing_title` heads the box when there is none; false
// when it did not start.
bool start(const std::string& path, bool wait, const std::string& missing_title = "Nema programa:")
{
    const osnovka::CheckedStart run = osnovka::RUN_CHECKED_PROGRAM(path, {}, wait);
    switch (run.outcome) {
    case osnovka::ProgramStart::Started:
        return true;
    case osnovka::ProgramStart::Missing:
        osnovka::C_GRESKA(path, missing_title);
        return false;
    case osnovka::ProgramStart::Refused:
        osnovka::untrusted_file_box("Program nije pokrenut:;" + path, run.refused);
        return false;
    case osnovka::ProgramStart::Failed:
        osnovka::C_GRESKA(path + ";" + rt::last_error(), "Nema programa:");
        return false;
    }
    return false;
}

// Starts a companion program of the program folder and does not wait for it; its full
// path in an error box under `missing_title` when it is not there.
void start_beside(const std::string& name, const std::string& missing_title)
{
    start(in_program_folder(name), false, missing_title);
}

gui::Element& submenu(gui::GetList& GetList, const std::string& id, const std::string& caption)
{
    gui::Element& m = gui::DC_GETTEMPLATE(GetList, gui::DCSUBMENU);
    m.id = id;
    m.parent = "oMenuBar";
    m.caption = caption;
    m.source.kind = "DCSUBMENU";
    return m;
}

// An item with its fixed number, which goes to the pack unchanged. After an item's action
// the focus is where it was before the menu opened: the pack's menus give it back themselves.
gui::Element& item(gui::GetList& GetList, const std::string& menu, const std::string& caption, int number,
                   gui::Action action)
{
    gui::Element& e = gui::DC_GETTEMPLATE(GetList, gui::DCMENUITEM);
    e.parent = menu;
    e.caption = caption;
    e.item_number = number;
    e.source.kind = "DCMENUITEM";
    e.action = std::move(action);
    return e;
}

void separator(gui::GetList& GetList, const std::string& menu, const std::string& caption)
{
    gui::Element& e = gui::DC_GETTEMPLATE(GetList, gui::DCMENUITEM);
    e.parent = menu;
    e.caption = caption;
    e.separator = true;
    e.source.kind = "DCMENUITEM";
}

} // namespace

std::string pdf_installer_file() { return program_file("PDF_PRINTER_SETUP"); }
std::string vat_rates_file() { return program_file("PDV_STOPE"); }
std::string company_list_file() { return program_file("SPISAK_FIRMI"); }
std::string object_register_file() { return program_file("REGISTAR_OBJEKATA"); }
std::string object_table_file() { return "OBJEKTI.DBF"; }

void MENIBAR(gui::GetList& GetList, bool, int fullscreen)
{
    Process& p = proc();
    for (std::optional<bool>* help : {&p.GEN_HELP, &p.PRG_HELP, &p.WEB_HELP})
        if (!*help)
            *help = false;

    gui::Element& bar = gui::DC_GETTEMPLATE(GetList, gui::DCMENUBAR);
    bar.id = "oMenuBar";
    bar.source.kind = "DCMENUBAR";

    p.lads = app::proc().startup.APLIKACIJA == "ADS";
    submenu(GetList, "oMenu_ADS", p.lads ? "ADS" : "LOC");
    item(GetList, "oMenu_ADS", " Rad sa ADS serverom", 58, [] { osnovkax::ADS_SERVER(); }).when = [] {
        return proc().lads;
    };
    item(GetList, "oMenu_ADS", " Rad bez ADS servera", 59, [] { osnovkax::LOC_SERVER(); }).when = [] {
        return !proc().lads;
    };
    separator(GetList, "oMenu_ADS", "");
    item(GetList, "oMenu_ADS", " Kraj", 205, [&GetList] { gui::DC_READGUIEVENT(gui::DCGUI_EXIT, GetList); });

    const auto enabled = [] { return proc().lenable; };
    submenu(GetList, "oMenu_CFG", "Opcije").when = enabled;
    item(GetList, "oMenu_CFG", " Gde se arhiviraju podaci", 94, [] { osnovka::CFG_ZIPDRAJV_CHECKBOX(); });
    item(GetList, "oMenu_CFG", " Čime se pregledaju podaci", 92, [] { osnovka::CFG_EDITOR_CHECKBOX(); });
    item(GetList, "oMenu_CFG", " Čime se štampaju podaci", 93, [] { osnovka::CFG_PRINTER_CHECKBOX(); });
    item(GetList, "oMenu_CFG", " Instalacija PDF printera", 206, PDF_instalacija);
    if (fullscreen == 1) {
        separator(GetList, "oMenu_CFG", " ");
        item(GetList, "oMenu_CFG", " Full Screen On|Off", 96, [&GetList] {
            osnovka::FULLSCREENMENU("", GetList, "");
            gui::DC_GETREFRESH(GetList);
        });
    }

    submenu(GetList, "oMenu_FIRMA", "Firma").when = enabled;
    item(GetList, "oMenu_FIRMA", " Lokacija Baze podataka programa", 210, osnovka::LOKACIJA_PROGRAMA_DATABASE);

    submenu(GetList, "oMenu_PODACI", "Podaci").when = enabled;
    item(GetList, "oMenu_PODACI", " Rekonstrukcija ® podataka", 54, REKONSTRUKCIJA_PODATAKA);
    separator(GetList, "oMenu_PODACI", " ");
    item(GetList, "oMenu_PODACI", " Održavanje baze podataka programa", 424, ODRZAVANJE_PODATAKA);
    item(GetList, "oMenu_PODACI", " Arhiviranje baze podataka programa", 56, ARHIVIRANJE_PODATAKA);
    separator(GetList, "oMenu_PODACI", " ");
    item(GetList, "oMenu_PODACI", " PDV stope sa kojima program radi", 213, PDVSTOPE);

    submenu(GetList, "oMenu_HELP", "Help");
    if (*p.GEN_HELP)
        item(GetList, "oMenu_HELP", " Generalni help", 53, [] { osnovka::GENERALNI_HELP("exe"); });
    if (*p.PRG_HELP)
        item(GetList, "oMenu_HELP", " Knjiga programa", 100, [] { osnovka::open_help_document("KUPON1_prenos.PDF"); });
    if (*p.WEB_HELP)
        item(GetList, "oMenu_HELP", " Internet help", 100, WEB_HELP);

    submenu(GetList, "oMenu_KRAJ", "Kraj").action = [&GetList] { gui::DC_READGUIEVENT(gui::DCGUI_EXIT, GetList); };
}

void PDF_instalacija()
{
    start_beside(pdf_installer_file(), "Nije nađen fajl");
}

void PDVSTOPE()
{
    start_beside(vat_rates_file(), "Nema programa:");
}

bool POZOVI_SPISAKFIRMI(bool o)
{
    if (proc().PAR_IZMENA != "T") {
        osnovka::C__PROCITAJ("Promena firme i poslovne godine moguća je;samo kod samostalnog rada ovog programa.",
                             "Promena firme i poslovne godine", "", "H", "B");
        return false;
    }
    if (!osnovka::OVLASCENJA(1))
        return false;
    const std::string fajl = in_program_folder(company_list_file());
    if (osnovka::FIND_PROGRAM(fajl).empty()) {
        osnovka::C_PORUKA("Spisak firmi i poslovnih godina", "Nema programa");
        return false;
    }
    // Waited for: the transfer window takes no input meanwhile.
    if (!start(fajl, true))
        return false;
    vuzuzozuv::__DB_PUT();
    vuzuzozuv::__BAZA();
    if (o)
        POZOVI_PROVERI_AKTIVIRAJ_OBJEKAT();
    return true;
}

void POZOVI_PROVERI_AKTIVIRAJ_OBJEKAT()
{
    if (!rt::FILE_EXISTS(object_table_file())) {
        start(object_register_file(), false);
        osnovka::QUIT_QUIT();
    }
}

} // namespace transfer
