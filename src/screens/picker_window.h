#pragma once
// The window of a picker (a register's list that hands one row to its caller): its frame
// and whether a row was taken.
#include "screens/window_kit.h"

namespace screens {

struct PickerWindow {
    WindowFrame w;
    bool izlaz = false;   // a row was taken (PREUZMI or a chosen row)

    // PREUZMI and the view's choose: taken, the window closes.
    gui::Action take()
    {
        return [this] {
            izlaz = true;
            close_window(w);
        };
    }
    // EXIT: nothing taken, the window closes.
    gui::Action leave()
    {
        return [this] {
            izlaz = false;
            close_window(w);
        };
    }
};

} // namespace screens
