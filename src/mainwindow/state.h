#pragma once
// The main window's state: created when the window starts, read by the functions the
// window calls (the shift panel dialogs, the list opening and closing, the menus).
#include <string>

#include "platform/gui/element.h"
#include "platform/osnovkax/style.h"

namespace mainwindow {

// The window's style set: the extended base library's set, completed by the window.
struct WindowStyle {
    osnovkax::StyleSet base;                 // co0..co4, of1..of4, aCUR, oCUR
    gui::Color co10 = gui::kNoColor;
    gui::Color co17 = gui::kNoColor;
    gui::Color co20 = gui::kNoColor;
    gui::Font of1a;
    std::string cf;                          // font texts of the menu bar
    std::string ci;
    gui::Font oci;
};

struct MainWindowState {
    std::string kupon1_ini;                  // program folder + "\KUPON1.INI"
    std::string cfolder;                     // the data folder
    std::string computer;                    // role caption + designation R1..R10
    std::string server_database;             // the accounting program's folder
    bool button_grupa_onoff = false;
    bool admin = false;                      // marker file "adm"
    bool xIZLAZ = false;                     // restart when the window closes
    bool kuponi___ON = false;                // ticket-entry mode
    bool lKUPON1 = false;                    // the working list was loaded
    int brojac_pokusaja = 0;                 // failed merges of the working list
    gui::Color b22 = gui::kNoColor;          // second colour of the shift-date button
    gui::Color b33 = gui::kNoColor;          // second colour of the crew-group button
    bool UKLJUCI_BUTTON_SMENE = false;       // every shift-number button enabled
    bool UKLJUCI_BUTTON_MASINE = true;       // machine and work-order buttons enabled
    gui::Color b11 = gui::kNoColor;          // first colour of the shift-date and crew-group buttons
    double nXhor = 1350;                     // nominal width and height of the main dialog
    double nYver = 720;
    WindowStyle style;
};

// The main window's process object.
struct Process {
    MainWindowState win;
};

// One object for the whole program (the operations of the shift subsystem reach it
// without linking the window).
inline Process& proc()
{
    static Process p;
    return p;
}

} // namespace mainwindow
