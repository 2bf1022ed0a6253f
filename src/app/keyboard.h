#pragma once
// The on-screen keyboard for touch-screen work: the program the library's setting
// [SISTEM] tastatura names (FreeVK.exe of the program folder on Windows, Debian's
// "onboard" elsewhere).

namespace app {

// true while the keyboard is not running.
bool XRUN___STOP();

// Starts the keyboard without arguments, unless it runs already; a missing program
// gives "Nema Tastature: " + its file name. A keyboard that ends within a moment of
// its start (no desktop session, no display) did not come up: it is reaped and the
// box tells so.
void TASTATURA();

// TASTATURA with the moment given in milliseconds; false when no keyboard came up.
bool start_keyboard(int wait_ms);

} // namespace app
