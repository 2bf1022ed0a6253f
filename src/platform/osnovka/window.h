#pragma once
// Fonts, dialog positions and the application's current window.
#include <array>

#include "platform/gui/dialog.h"
#include "platform/gui/element.h"

namespace osnovka {

// A font of a size and face with a character set (238: East European) and weight.
gui::Font FONT_CODEPAGE(int size, const std::string& face, int charset = 238, bool bold = false);

// The top-left corner {x, y} that centres a window of {width, height} on the
// desktop of {width, height} at {x, y}; never left of or above the desktop.
std::array<int, 2> GORELEVOPOS(const std::array<int, 2>& size, const std::array<int, 2>& desktop_size,
                               const std::array<int, 2>& desktop_pos);

// Makes a dialog window the application's current window; returns the previous one.
gui::Window SETAPPWINDOW(gui::Window window);

} // namespace osnovka
