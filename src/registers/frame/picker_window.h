#pragma once
// The window of the work-order and worker pickers: its frame and whether a row was taken.
#include "registers/frame/window_kit.h"

namespace registers::nalozi {

struct PickerWindow {
    frame::WindowFrame w;
    bool izlaz = false;   // a row was taken (PREUZMI or a chosen row)

    // PREUZMI and the view's choose: taken, the window closes.
    gui::Action take()
    {
        return [this] {
            izlaz = true;
            frame::close_window(w);
        };
    }
    // EXIT: nothing taken, the window closes.
    gui::Action leave()
    {
        return [this] {
            izlaz = false;
            frame::close_window(w);
        };
    }
};

} // namespace registers::nalozi
