#pragma once
// The data mode from the next start (marker file ADS in the program folder) and
// the transfer windows' hook.
namespace osnovkax {

// Server mode from the next start: asks, then creates the marker file ADS.
bool ADS_SERVER();
// Local mode from the next start: asks, then erases the marker file ADS.
bool LOC_SERVER();
// Called first by each transfer-program window; nothing to prepare here.
void HELP_EXIT();

} // namespace osnovkax
