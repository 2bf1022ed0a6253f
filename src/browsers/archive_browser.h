#pragma once
// The administrator's browser of the year archive "ARHIVA KUPONA ZA SMENU-MAŠINU": one
// row per list (shift date, shift number, machine).

namespace browsers::arhiva {

// Builds the group table from the archive (held exclusive only while it is read, under
// the wait notice), runs the window on it (TOTALI, exclusive) and closes it. false when
// the archive ("ARHIVA KUPONA") or the group table ("LISTA ARHIVE KUPONA") cannot be
// opened, or the group table cannot be written (error box); true after the window. The
// caller's work area is current again.
bool BROWSER_KUPONA_ARHIVA();

} // namespace browsers::arhiva
