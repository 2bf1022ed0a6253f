#pragma once
// Operations of the main window's menu and ticket buttons whose own screens are
// delivered separately. Until a screen arrives its entry answers with the notice
// "POSEBNA OPERACIJA" (NILE); the delivered screen replaces the entry's body.
#include <string>

namespace mainwindow {

// Data exchange and reports.
void PODACI_DATABASE_KNJIGOVODSTVA();
void ARHIVA_KUPONA_NA_ERP();
void PREUZIMANJE_SP_ROBE();
void REPORT_ZA_NALOGE(int nn, const std::string& skup);
void REPORT_ZA_SMENU(int nn, const std::string& skup);
void POSTAVI_USB();
void POSALJI_NA_USB();
void PREUZMI_SA_USB(const std::string& sta);

// Registers.
void MASHINE_BROWSER(bool registar);
void NALOZI_BROWSER(bool registar);
void RADNICI_BROWSER(bool registar);
void ZASTOJ___BROWSER(bool registar);
void ARTIKLI___BROWSER(bool registar);
void PROMENA_GRUPE_RADNIKA();

// Administrator ticket browsers.
void BROWSER_KUPONA_SMENA_MASINA(int nn = 1);
void BROWSER_KUPONA_ARHIVA();

// The built-in short manual.
void UPUTSTVO();

} // namespace mainwindow
