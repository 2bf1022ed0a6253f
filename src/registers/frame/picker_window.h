#pragma once
// The window of a register picker: its frame and whether a row was taken.
#include "registers/frame/window_kit.h"

namespace registers::frame {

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

} // namespace registers::frame
