#pragma once
// The main program's built-in short manual: a fixed text (the concept of the system and
// its terms, the nine ticket groups of a machine's shift, how each kind of ticket is
// filled in on one worked example, and how a business year of tickets and the rotation
// of the four crew groups come about), shown read-only from the main window's help.
#include <string>

namespace manual {

// The title of the manual's window.
inline constexpr const char* kManualTitle = "PRAĆENJE PROCESA PROIZVODNJE NA RADNIM PROIZVODNIM MAŠINAMA";

// The whole text, every line ended by CR LF (UTF-8 in memory; code page 1250 on disk).
std::string manual_text();

// Writes the text into a new temporary text file and shows it in the text window of the
// extended base library (10-point Consolas); returns when the window is closed, with
// the keys typed ahead meanwhile dropped. Reads no table, setting or shared state.
void UPUTSTVO();

// The text's lines as written in the source (manual_text.cpp).
const char* manual_source();

} // namespace manual
