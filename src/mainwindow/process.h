#pragma once
// The main window's own state: its button flags and colours and the restart flag. What
// the whole program reads (INI path, data folder, roles, modes, style set) is app's.
#include <string>

#include "platform/gui/element.h"

namespace mainwindow {

struct MainWindowState {
    bool xIZLAZ = false;                     // restart when the window closes
    bool lKUPON1 = false;                    // the working list was loaded
    int brojac_pokusaja = 0;                 // failed merges of the working list
    gui::Color b22 = gui::kNoColor;          // second colour of the shift-date button
    gui::Color b33 = gui::kNoColor;          // second colour of the crew-group button
    bool UKLJUCI_BUTTON_SMENE = false;       // every shift-number button enabled
    bool UKLJUCI_BUTTON_MASINE = true;       // machine and work-order buttons enabled
    gui::Color b11 = gui::kNoColor;          // first colour of the shift-date and crew-group buttons
    double nXhor = 1350;                     // nominal width and height of the main dialog
    double nYver = 720;
};

// The main window's process object.
struct Process {
    MainWindowState win;
};

// One object for the whole program.
inline Process& proc()
{
    static Process p;
    return p;
}

} // namespace mainwindow
