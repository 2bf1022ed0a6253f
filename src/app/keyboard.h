#pragma once
// The on-screen keyboard for touch-screen work: the program the library's setting
// [SISTEM] tastatura names (FreeVK.exe of the program folder on Windows, Debian's
// "onboard" elsewhere).
#include <string>
#include <vector>

#include "platform/gui/dialog.h"

namespace app {

// true while the keyboard is not running.
bool XRUN___STOP();

// Starts the keyboard (onboard docked, see start_keyboard), unless it runs already; a missing program
// gives "Nema Tastature: " + its file name. A keyboard that ends within a moment of
// its start (no desktop session, no display) did not come up: it is reaped and the
// box tells so.
void TASTATURA();

// TASTATURA with the moment given in milliseconds; false when no keyboard came up.
// Debian's onboard is docked where it covers nothing of the open dialog (keyboard_place
// on the desktop's free area beside the innermost open dialog).
bool start_keyboard(int wait_ms);

// Where the keyboard goes on the free area `screen` beside the open dialog `dialog`
// (no dialog: a size of 0), a third of the screen high: across the bottom of the screen
// when there is room below the dialog, else across its top when there is room above it,
// else in the wider free side beside it, at the bottom; a dialog that leaves no room
// anywhere gets the keyboard across the bottom. A size of 0 where the screen is not known.
gui::Geometry keyboard_place(const gui::Geometry& screen, const gui::Geometry& dialog);

// The arguments the keyboard program is started with: onboard's position and size
// ("-x", "-y", "-s WIDTHxHEIGHT") for a place with a size; none for another program,
// whose options are not known.
std::vector<std::string> keyboard_arguments(const std::string& program, const gui::Geometry& place);

} // namespace app
