#pragma once
// The application frame's process object: the start-up state, the terminal's working
// context and the entries of subsystems that are reached through one hook each.
#include <functional>
#include <optional>
#include <string>

#include "platform/gui/element.h"
#include "platform/osnovkax/style.h"
#include "platform/vuzuzozuv/process.h"
#include "runtime/date.h"

namespace app {

// Created by the start-up (APPSYS, MAIN).
struct StartupState {
    std::string APLIKACIJA;          // "ADS" server mode, "LOC" local tables
    std::string cUser;               // signed-in user, trimmed
    std::string Server_DRIVE;        // server location from the server library
    std::optional<vuzuzozuv::Connection> oSession;   // server mode: the open connection
};

// The terminal's working context, built by START_PROGRAMA_KUPON at every start.
struct WorkingContext {
    double broj___masine = 0;
    std::string oznaka___masine;
    std::string barcod___masine;
    std::string sifra___masine;
    std::string naziv___masine;
    std::string uuid___masine;
    std::string mas1 = "1", mas2 = "2", mas3 = "3", mas4 = "4";
    std::string oznaka___naloga;
    std::string barcod___naloga;
    double broj___smene = 0;
    std::string grupa___smene;
    rt::Date datum___startasmene;
    rt::Date datum___krajasmene;
    std::string vreme___startasmene;
    std::string vreme___krajasmene;
    std::string uuid___smene;     // the shift's id (UUID_ of SMENA.DBF)
    std::string uuid___liste;     // the open list's id (UUIDSMENE_ of its tickets)
    std::string sef___smene;
    std::string sef___ime;
    std::string radnik___smene;
    std::string radnik___ime;
};

// The machine of this computer as section MASINA of KUPON.INI describes it, checked by
// KUPON_INI_MASINA.
struct MachineIni {
    std::string MASINA_BRINV;
    std::string MASINA_NAZIV;
    std::string MASINA_BARCOD;
    std::string MASINA_NALOG;
    double MASINA_SMENA_BROJ = 0;
    std::string MASINA_SMENA_DATE;
};

// The program's style set: the extended base library's set, completed by the main window
// when it starts and read by every screen of the program.
struct ProgramStyle {
    osnovkax::StyleSet base;                 // co0..co4, of1..of4, aCUR, oCUR
    gui::Color co10 = gui::kNoColor;
    gui::Color co17 = gui::kNoColor;
    gui::Color co20 = gui::kNoColor;
    gui::Font of1a;
    std::string cf;                          // font texts of the menu bar
    std::string ci;
    gui::Font oci;
};

// What the main window sets up when it starts and every screen of the program reads.
// After each field, the floors that write it (every other floor only reads it).
struct ProgramState {
    std::string kupon1_ini;                  // program folder + "\KUPON1.INI"; mainwindow
    std::string cfolder;                     // the data folder; mainwindow
    std::string computer;                    // role caption + designation R1..R10; mainwindow
    std::string server_database;             // the accounting program's folder; mainwindow
                                             // (at start), exchange (its address dialog)
    bool button_grupa_onoff = false;         // mainwindow
    bool admin = false;                      // marker file "adm"; mainwindow (at start and
                                             // the administrator's sign-in), browsers (the
                                             // shift browser reads the marker again)
    bool kuponi___ON = false;                // ticket-entry mode; shifts (opening a ticket
                                             // list), mainwindow (closing it, at start)
    ProgramStyle style;                      // mainwindow; exchange (the font of4 of its
                                             // address dialog)
};

// Whether a hooked entry ran; NotBuilt while its subsystem has not installed it.
enum class HookResult { Done, Failed, NotBuilt };

// Entries of other subsystems that this frame calls. Each is installed by the program
// main once its subsystem exists; tests install their own.
struct Hooks {
    // The business-year generator: (kind "DEMO" or "RADNA", with warnings, start group).
    std::function<bool(const std::string&, bool, const std::string&)> year_generator;
    // The main program's main window; runs to its end and gives true when it closed
    // for a restart.
    std::function<bool()> main_window;
};

struct Process {
    StartupState startup;
    WorkingContext ctx;
    ProgramState program;
    MachineIni machine_ini;
    Hooks hooks;
};

Process& proc();

} // namespace app
