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
// Debian's onboard is docked where it covers nothing of the open dialog (keyboard_dock).
// The field being typed into gets the focus back, so the keys go into it and not into
// the button that asked for the keyboard.
bool start_keyboard(int wait_ms);

// Where the keyboard goes on the free area `screen` beside the open dialog `dialog`
// (no dialog: a size of 0), a third of the screen high: across the bottom of the screen
// when there is room below the dialog, else across its top when there is room above it,
// else in the wider free side beside it, at the bottom. A dialog that leaves no room
// anywhere (a card filling the screen) gets the keyboard across the bottom, or across
// the top when the bottom would cover `field`, the edit field being typed into (no
// field: a size of 0). A size of 0 where the screen is not known.
gui::Geometry keyboard_place(const gui::Geometry& screen, const gui::Geometry& dialog,
                             const gui::Geometry& field = {});

// keyboard_place for the desktop's free area, the innermost open dialog and its field
// being typed into, as the GUI pack sees them now.
gui::Geometry keyboard_dock();

// The arguments the keyboard program is started with: onboard's position and size
// ("-x", "-y", "-s WIDTHxHEIGHT") for a place with a size; none for another program,
// whose options are not known.
std::vector<std::string> keyboard_arguments(const std::string& program, const gui::Geometry& place);

} // namespace app
