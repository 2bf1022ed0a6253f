#include "mainwindow/main_window.h"

#include <array>

#include "app/admin_marker.h"
#include "app/computer_switch.h"
#include "app/new_database.h"
#include "app/process.h"
#include "app/scratch_table.h"
#include "app/ticket_tables.h"
#include "app/working_context.h"
#include "mainwindow/administrator.h"
#include "mainwindow/computer_role.h"
#include "mainwindow/menu_bar.h"
#include "mainwindow/process.h"
#include "mainwindow/shift_panel.h"
#include "mainwindow/ticket_panels.h"
#include "mainwindow/window_layout.h"
#include "mainwindow/working_list_check.h"
#include "platform/gui/dialog.h"
#include "platform/gui/keys.h"
#include "platform/osnovka/folders.h"
#include "platform/osnovka/ini.h"
#include "platform/osnovka/messages.h"
#include "platform/osnovka/process.h"
#include "platform/osnovka/program.h"
#include "platform/osnovka/progress.h"
#include "platform/osnovka/temp.h"
#include "platform/osnovka/window.h"
#include "platform/osnovkax/geometry.h"
#include "runtime/files.h"
#include "runtime/text.h"
#include "runtime/workarea.h"
#include "screens/dialog_run.h"
#include "shifts/list_close.h"
#include "shifts/list_open.h"

namespace mainwindow {

namespace {

// The accounting server's share with the first firm and year.
const char* const kServerDatabaseDefault = "\\\\SERVER\\KORENDIR\\FIRME\\FIRMA-01\\2001";

void fill_style(app::ProgramStyle& style)
{
    osnovkax::I2018(style.base);
    style.base.co0 = gui::rgb(10, 100, 70);
    style.co20 = gui::rgb(100, 30, 50);
    style.co17 = gui::rgb(208, 82, 92);
    style.co10 = gui::rgb(223, 78, 31);
    style.base.of1 = osnovka::FONT_CODEPAGE(16, "Archivo Narrow", 238, true);
    style.of1a = osnovka::FONT_CODEPAGE(14, "Archivo Narrow", 238, true);
    style.base.of2 = osnovka::FONT_CODEPAGE(20, "Consolas", 238, true);
}

void read_server_database(app::ProgramState& prog)
{
    prog.server_database = rt::as_text(osnovka::INI_READ("C", "PODACI", "server_database", prog.kupon1_ini));
    if (!rt::ALLTRIM(prog.server_database).empty())
        return;
    // A KUPON1.INI that is not used (another user could have put it) is not written either:
    // the default then holds for this run.
    if (osnovka::INI_WRITE("C", "PODACI", "server_database", std::string(kServerDatabaseDefault), prog.kupon1_ini))
        prog.server_database = rt::as_text(osnovka::INI_READ("C", "PODACI", "server_database", prog.kupon1_ini));
    if (rt::ALLTRIM(prog.server_database).empty())
        prog.server_database = kServerDatabaseDefault;
}

// The ticket tables, the working context and its check. A shift date outside the
// business year or a machine without a work order was chosen on the shift panel: the
// check's box says so and the window opens, where the panel corrects it. Only a damaged
// context ends the program with the instruction for a new database. true when the
// context passed the check.
bool prepare_tables_and_context(const app::ProgramState& prog)
{
    app::KUPON_DBF("KUPON2.DBF", true);
    app::KUPON_DBF("KUPON1.DBF", true);
    // Another program's list of a kind holds the scratch table for as long as it is open.
    app::check_scratch_table(true);
    app::START_PROGRAMA_KUPON(prog.kupon1_ini);
    if (app::KONTROLA_KONFIGURACIONIH_PUBLIC_VARIJABLI(1))
        return true;
    if (!app::check_working_context().damaged)
        return false;
    osnovka::C_PORUKA("Baza podataka programa ne postoji ili je oštećena.\r"
                      "Mora se formirati nova (inicijalna) baza podataka.\r"
                      "Napravi fajl 'dbfcontrol' i kopiraj ga u folder\r"
                      "programa KUPON1.EXE pa startuj program KUPON1.EXE\r"
                      "Posle toga obriši fajl 'dbfcontrol' pa startuj\r"
                      "program KUPON1.EXE");
    osnovka::QUIT_QUIT();
}

void hot_keys(gui::GetList& GetList)
{
    gui::Element& admin = gui::DC_GETTEMPLATE(GetList, gui::DCHOTKEY);
    admin.key = gui::K_ALT_F12;
    admin.action = [&GetList] {
        ADMINISTRATOR();
        gui::DC_GETREFRESH(GetList);
    };
    gui::Element& computer = gui::DC_GETTEMPLATE(GetList, gui::DCHOTKEY);
    computer.key = gui::K_ALT_F11;
    computer.action = [&GetList] {
        MainWindowState& win = proc().win;
        app::PROMENI_KUPON_RACUNAR(app::proc().program.admin, win.xIZLAZ);
        if (win.xIZLAZ)
            gui::DC_READGUIEVENT(gui::DCGUI_EXIT, GetList);
    };
}

void logo(gui::GetList& GetList, WindowLayout& layout)
{
    gui::Element& picture = gui::DC_GETTEMPLATE(GetList, gui::DCSTATIC);
    picture.static_type = gui::StaticType::Bitmap;
    picture.bitmap = (osnovka::program_folder() / "LOGO.JPG").string();
    picture.pixels = true;
    picture.row = -5;
    picture.col = 10;
    picture.width = 350;
    picture.height = 128;
    layout.x += layout.z;
}

} // namespace

void MAIN_WINDOW_STATE()
{
    app::ProgramState& prog = app::proc().program;
    prog.style = app::ProgramStyle{};
    fill_style(prog.style);
    prog.kupon1_ini = osnovka::GDE_EXE() + "\\KUPON1.INI";
    prog.cfolder = osnovka::GDE_SAM();
    prog.computer = computer_caption(prog.cfolder);
    read_server_database(prog);
    prog.button_grupa_onoff = rt::as_logical(osnovka::INI_READ("L", "PODACI", "button_grupa_onoff", prog.kupon1_ini));
    prog.admin = app::ADMIN_MARKER_ON();
}

bool GLAVNI_MENI()
{
    gui::GetList GetList;
    WindowLayout layout;
    MAIN_WINDOW_STATE();
    MainWindowState& win = proc().win;

    // The request replaces the whole database: it counts only when no other user can have
    // put it in the program folder.
    if (app::NEW_DATABASE_REQUESTED())
        app::GENERISANJE_NOVE_BAZE();

    // The working-list warning is left out after a box that already said what is wrong:
    // the check's errors, or a list that could not be loaded (a table that was not
    // available, an index, a write or a registration refused).
    bool check_working_list = prepare_tables_and_context(app::proc().program);
    const long notices = osnovka::proc().table_notices;
    if (shifts::open_shift_list(false) == shifts::ListStart::Failed || osnovka::proc().table_notices != notices)
        check_working_list = false;

    win.xIZLAZ = false;
    app::proc().program.kuponi___ON = false;
    app::proc().program.style.cf = "12.Consolas Bold";
    app::proc().program.style.ci = "12.Consolas Bold";
    app::proc().program.style.oci = osnovka::FONT_CODEPAGE(12, "Consolas", 238, true);

    gui::Window oDlg;
    MENU_BAR(GetList, oDlg);
    logo(GetList, layout);
    SHIFT_PANEL(GetList, layout);
    TICKET_PANELS(GetList, layout);
    hot_keys(GetList);

    const std::array<int, 4> area = osnovkax::APP__WIN__CREATE("EXPRESSCRT", "WINMENU", static_cast<int>(win.nXhor),
                                                              static_cast<int>(win.nYver));
    gui::DialogOptions options;
    options.title = app::proc().startup.APLIKACIJA + " | KUPON SISTEM ZA PRAĆENJE PROIZVODNJE  ver. "
                    + osnovka::GDE_VER();
    options.geometry = gui::Geometry{area[2], area[3], area[0], area[1]};
    options.window = &oDlg;
    options.on_created = screens::as_app_window([&oDlg, area, check_working_list] {
        gui::set_window_geometry(oDlg, gui::Geometry{area[2], area[3], area[0], area[1]});
        if (check_working_list)
            KUPON1KONTROLA();
        osnovka::EC_K("START PROGRAMA...");
    });
    gui::DC_READGUI(GetList, options);
    GetList.clear();

    const bool restart = win.xIZLAZ;
    shifts::END_LISTE_KUPON(win.brojac_pokusaja, restart ? "RESTART" : "END");
    rt::DBCLOSEALL();
    if (!restart)
        osnovka::TMP_ISPRAZNI();
    return restart;
}

} // namespace mainwindow
