#pragma once
// A quick read-only look at the table of the current work area: a developer's view that
// no screen of the program opens; only its tests do.
#include <cstdint>

namespace app {

// Shows every field of the current area's table from its first record in a table view
// (font "12.Consolas Bold", "(Esc) EXIT" closes it). Returns the number of the record
// the view stood on; the caller's work area is current again. A work area without a
// table is an error (rt::Error).
std::uint32_t APPBROWSER_();

} // namespace app
