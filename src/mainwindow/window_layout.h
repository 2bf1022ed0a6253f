#pragma once
// The running layout values of the main window while its element builders append to
// its element list, and the common settings of its touch buttons.
#include "app/process.h"
#include "mainwindow/process.h"
#include "platform/gui/element.h"
#include "screens/push_button.h"

namespace mainwindow {

struct WindowLayout {
    double x = 0;          // the window's running row
    double y = 0;          // the window's running column
    double Bsir = 6;       // height of the ticket-kind buttons
    double Bduz = 94.6;    // width unit of the mode buttons
    double z = 6.4;        // row step: Bsir + 0.4
    double HOR = 92.5;     // width and height of the two frames
    double VER = 25;
    double xg = 0;         // row and column inside the change-mode frame
    double yg = 0;
};

// A large flat push button (screens::push_button) with the window's highlight colours
// and pointer.
gui::Element& touch_button(gui::GetList& list, const app::ProgramStyle& style, gui::Dyn<std::string> caption,
                           const screens::Place& place, const gui::Font& font);

// A text line of width 0 (sized to its text) inside a frame.
gui::Element& panel_line(gui::GetList& list, const std::string& parent, double row, double col);

} // namespace mainwindow
