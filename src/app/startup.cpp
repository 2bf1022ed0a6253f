#include "app/startup.h"

#include "app/admin_marker.h"
#include "app/hooks.h"
#include "app/keyboard.h"
#include "app/stopped_work.h"
#include "platform/kit/kit.h"
#include "platform/osnovka/folders.h"
#include "platform/osnovka/ini.h"
#include "platform/osnovka/input.h"
#include "platform/osnovka/messages.h"
#include "platform/osnovka/program.h"
#include "platform/osnovka/progress.h"
#include "platform/vuzuzozuv/database.h"
#include "platform/vuzuzozuv/process.h"
#include "platform/vuzuzozuv/server.h"
#include "reports/reports_state.h"
#include "runtime/codepage.h"
#include "runtime/errhandler.h"
#include "runtime/files.h"
#include "runtime/text.h"
#include "runtime/workarea.h"

namespace app {

namespace {

std::string in_program_folder(const std::string& name)
{
    return (osnovka::program_folder() / name).string();
}

// Before the base library's boxes are in use: the runtime's box, then the end.
[[noreturn]] void stop_at_start(const std::string& text, const std::string& title)
{
    rt::RUNTIME_MSGBOX(text, title);
    throw osnovka::QuitProgram(1);
}

// One engine component in load order and the engine built from it. FOXCDX is loaded
// but never the default; the Advantage engine only in server mode.
struct EngineLoad {
    const char* component;
    const char* engine;
    bool loaded_in_loc;
};

const EngineLoad kEngines[] = {
    {"FOXDBE", "FOXCDX", true}, {"CDXDBE", "FOXCDX", true}, {"DBFDBE", "DBFNTX", true},
    {"NTXDBE", "DBFNTX", true}, {"ADSDBE", "ADSDBE", false},
};

bool server_mode()
{
    return proc().startup.APLIKACIJA == "ADS";
}

// This pass's data folder, fixed again when the mode switch-over moved it.
void enter_data_folder()
{
    if (!vuzuzozuv::__DB_PUT())
        osnovka::QUIT_QUIT();   // SERVER.DBF unusable: reported, no data folder to work in
    vuzuzozuv::__BAZA();
    const bool moved = server_mode() ? vuzuzozuv::NAPRAVI_PRELAZ_SA_LOC_NA_ADS()
                                     : vuzuzozuv::NAPRAVI_PRELAZ_SA_ADS_NA_LOC();
    if (moved) {
        if (!vuzuzozuv::__DB_PUT())
            osnovka::QUIT_QUIT();
        vuzuzozuv::__BAZA();
    }
    // What a program stopped on its way left is finished or undone before any table is checked.
    FINISH_STOPPED_WORK();
}

// The data folder's address is kept in SERVER.DBF in code page 1250 and made from the
// program folder's path; a path that code page cannot hold would be stored as "?" and
// never found again. Such a folder is refused before anything is stored.
void check_program_folder_path()
{
    const std::string folder = osnovka::GDE_EXE();
    if (rt::from_cp1250(rt::to_cp1250(folder)) == folder)
        return;
    osnovka::C__GRESKA("PUTANJA PROGRAMA SADRŽI ZNAKOVE KOJE PROGRAM NE MOŽE DA ZAPAMTI:;" + folder
                           + ";Adresa baze podataka pravi se od ove putanje i pamti u kodnoj strani 1250"
                             ";(latinica sa č, ć, ž, š, đ), pa se ne bi mogla ponovo pročitati.;"
                             "Premestite program u folder čija putanja ima samo takve znakove.",
                       "STOP", "", "G3");
    throw osnovka::QuitProgram(1);
}

void close_session()
{
    StartupState& s = proc().startup;
    if (s.oSession) {
        vuzuzozuv::ADS__CLOSE_KORENDIR(s.Server_DRIVE, *s.oSession, 0);
        s.oSession.reset();
    }
}

void close_pass()
{
    rt::DBCLOSEALL();
    close_session();
    reports::proc().disconnect_session = nullptr;
}

} // namespace

const std::vector<std::string>& ads_client_files()
{
    static const std::vector<std::string> files = {"adsloc32.dll", "adslocal.cfg", "ace32.dll", "axcws32.dll",
                                                   "ansi.chr",     "extend.chr",   "ads.ini"};
    return files;
}

void APPSYS()
{
    // The library's settings choose the data folder: a program that cannot read them stops
    // here instead of working on in the wrong folder.
    osnovka::stop_if_ini_unreadable(osnovka::OSNOVKA_INI());
    osnovka::XRUN_STOP();
    osnovka::set_keyboard_start(TASTATURA);
    StartupState& s = proc().startup;
    // The marker counts only when no other user can have put it there (else as though
    // absent); this one look decides the mode of the program and of the server library.
    s.APLIKACIJA = vuzuzozuv::ads_marker_counts() ? "ADS" : "LOC";
    vuzuzozuv::proc().mode = s.APLIKACIJA;
    std::string missing;
    for (const std::string& f : ads_client_files()) {
        const std::string path = in_program_folder(f);
        if (!rt::FILE_EXISTS(path))
            missing += path + "\r";
    }
    if (!rt::FILE_EXISTS(in_program_folder("ADSNO")) && !missing.empty()) {
        stop_at_start(std::string("* Error:                 \r") + "Database Engine ADSDBE not loaded!\r"
                          + "Nepotpun Client Engine i ALS Engine\r" + "nedostaju fajlovi:\r" + " \r" + missing
                          + "\r" + " ",
                      "ADS SERVER: Nedostaju programi za rad ");
    }
    kit::_ADSSETDATEFORMAT("dd.mm.yyyy");
}

void DBESYS()
{
    const bool ads = server_mode();
    if (!ads && proc().startup.APLIKACIJA != "LOC")
        return;
    for (const EngineLoad& e : kEngines) {
        if (!ads && !e.loaded_in_loc)
            continue;
        if (!rt::DBELOAD(e.engine))
            stop_at_start(std::string("Database Engine ") + e.component + " not loaded", "STOP");
    }
    rt::DBESETDEFAULT(ads ? "ADSDBE" : "DBFNTX");
}

void INIT3()
{
    osnovka::EC_P("START PROGRAMA...");
}

HookResult MAIN(const std::vector<std::string>& /*args*/)
{
    StartupState& s = proc().startup;
    check_program_folder_path();
    // A write of the administrator marker stopped on its way leaves its temporary: it goes here.
    REMOVE_STOPPED_MARKER_WRITES();
    for (;;) {
        s.cUser = rt::ALLTRIM(osnovka::USER_NAME());
        s.Server_DRIVE = vuzuzozuv::SERVER_DRIVE();
        if (server_mode())
            vuzuzozuv::PROVERI_PRISTUP_SERVERU();
        enter_data_folder();
        if (server_mode()) {
            s.oSession = vuzuzozuv::ADS__OPEN_KORENDIR(s.Server_DRIVE, 0);
            // A report engine that cannot be loaded ends the program; the server
            // connection is closed first.
            reports::proc().disconnect_session = close_session;
        }
        bool restart = false;
        HookResult shown;
        try {
            shown = MAIN_KUPON1(restart);
        } catch (...) {
            close_pass();
            throw;
        }
        close_pass();
        if (!restart)
            return shown;
    }
}

void TEST1(double nn)
{
    const std::string server_net = rt::ALLTRIM(vuzuzozuv::server_net_text());
    osnovka::C__PROCITAJ("Iz fajla server.net upisani naziv je: ;" + server_net + ";"
                             + "formirana PUBLIC server_DRIVE  = " + proc().startup.Server_DRIVE + ";"
                             + "formirana PUBLIC klijent_DRIVE = " + vuzuzozuv::klijent_DRIVE() + ";" + ";"
                             + "Iz __DB_PUT() adresa database je;" + vuzuzozuv::DB_adresa(),
                         "TEST | " + osnovka::VAR2CHAR(nn));
}

} // namespace app
