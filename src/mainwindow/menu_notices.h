#pragma once
// The fixed information texts of the main window's menu, each shown in the read-only
// text box when its entry is clicked.
#include <string>
#include <vector>

namespace mainwindow {

// The lines joined by ";", every text ending with ";" (an empty last line).
std::string join_notice(const std::vector<std::string>& lines);

void NOTICE_ARHIVIRANJE();          // " ARHIVIRANJE I ČUVANJE PODATAKA"
void NOTICE_PREUZIMANJE_USB();      // " PREUZIMANJE SA USB DRAJVA"
void NOTICE_DEMO_ARHIVA();          // "DEMO I TEST ARHIVA KUPONA"
void NOTICE_RADNA_ARHIVA();         // "RADNA ARHIVA KUPONA"
void NOTICE_ARHIVIRAJ_RADNU();      // " * Arhiviraj Radnu arhivu kupona "
void NOTICE_BROJ_RACUNARA();        // the computer caption of the menu bar

} // namespace mainwindow
