#pragma once
// The on-screen keyboard FreeVK.exe of the program folder, for touch-screen work.

namespace app {

// true while FreeVK.exe is not running.
bool XRUN___STOP();

// Starts FreeVK.exe without arguments and without waiting, unless it runs already;
// a missing file gives "Nema Tastature: FreeVK.exe".
void TASTATURA();

} // namespace app
