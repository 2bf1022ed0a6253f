#pragma once
// The on-screen keyboard for touch-screen work: the program the library's setting
// [SISTEM] tastatura names (FreeVK.exe of the program folder on Windows, Debian's
// "onboard" elsewhere).

namespace app {

// true while the keyboard is not running.
bool XRUN___STOP();

// Starts the keyboard without arguments and without waiting, unless it runs already;
// a missing program gives "Nema Tastature: " + its file name.
void TASTATURA();

} // namespace app
