#include "mainwindow/pending_operations.h"

#include "mainwindow/administrator.h"
#include "manual/manual.h"
#include "registers/articles/articles_window.h"

namespace mainwindow {

void PODACI_DATABASE_KNJIGOVODSTVA() { NILE(); }
void ARHIVA_KUPONA_NA_ERP() { NILE(); }
void PREUZIMANJE_SP_ROBE() { NILE(); }
void REPORT_ZA_NALOGE(int, const std::string&) { NILE(); }
void REPORT_ZA_SMENU(int, const std::string&) { NILE(); }
void POSTAVI_USB() { NILE(); }
void POSALJI_NA_USB() { NILE(); }
void PREUZMI_SA_USB(const std::string&) { NILE(); }

void MASHINE_BROWSER(bool) { NILE(); }
void NALOZI_BROWSER(bool) { NILE(); }
void RADNICI_BROWSER(bool) { NILE(); }
void ZASTOJ___BROWSER(bool) { NILE(); }
void ARTIKLI___BROWSER(bool registar) { registers::artikli::ARTIKLI___BROWSER(registar); }
void PROMENA_GRUPE_RADNIKA() { NILE(); }

void BROWSER_KUPONA_SMENA_MASINA(int) { NILE(); }
void BROWSER_KUPONA_ARHIVA() { NILE(); }

void UPUTSTVO() { manual::UPUTSTVO(); }

void KUPON1(const std::string&) { NILE(); }

} // namespace mainwindow
