/*
 * Gives the main window's namespace its own names for operations that live elsewhere. Each
 * function passes its arguments unchanged to the same-named function in reports::exchange, a
 * registers sub-namespace, browsers or manual, and adds no behaviour of its own.
 */
#include "mainwindow/pending_operations.h"

#include "browsers/archive_browser.h"
#include "browsers/shift_browser.h"
#include "mainwindow/administrator.h"
#include "manual/manual.h"
#include "registers/articles/articles_window.h"
#include "registers/downtime/downtime_window.h"
#include "registers/machines/machines_window.h"
#include "registers/orders/orders_window.h"
#include "registers/workers/workers_groups.h"
#include "registers/workers/workers_window.h"
#include "reports/exchange/exchange.h"

namespace mainwindow {

void PODACI_DATABASE_KNJIGOVODSTVA() { reports::exchange::PODACI_DATABASE_KNJIGOVODSTVA(); }
void ARHIVA_KUPONA_NA_ERP() { reports::exchange::ARHIVA_KUPONA_NA_ERP(); }
void PREUZIMANJE_SP_ROBE() { reports::exchange::PREUZIMANJE_SP_ROBE(); }
// nn and skup pass through untouched; the callee decides which report they select.
void REPORT_ZA_NALOGE(int nn, const std::string& skup) { reports::exchange::REPORT_ZA_NALOGE(nn, skup); }
void REPORT_ZA_SMENU(int nn, const std::string& skup) { reports::exchange::REPORT_ZA_SMENU(nn, skup); }
void POSTAVI_USB() { reports::exchange::POSTAVI_USB(); }
void POSALJI_NA_USB() { reports::exchange::POSALJI_NA_USB(); }
// sta, the table to fetch, is forwarded as given.
void PREUZMI_SA_USB(const std::string& sta) { reports::exchange::PREUZMI_SA_USB(sta); }

void MASHINE_BROWSER(bool registar) { registers::masine::MASHINE_BROWSER(registar); }
void NALOZI_BROWSER(bool registar) { registers::nalozi::NALOZI_BROWSER(registar); }
void RADNICI_BROWSER(bool registar) { registers::radnici::RADNICI_BROWSER(registar); }
void ZASTOJ___BROWSER(bool registar) { registers::zastoji::ZASTOJ___BROWSER(registar); }
void ARTIKLI___BROWSER(bool registar) { registers::artikli::ARTIKLI___BROWSER(registar); }
void PROMENA_GRUPE_RADNIKA() { registers::radnici::PROMENA_GRUPE_RADNIKA(); }

// The default nn of 1 comes from the declaration, so a call without an argument forwards 1.
void BROWSER_KUPONA_SMENA_MASINA(int nn) { browsers::smena::BROWSER_KUPONA_SMENA_MASINA(nn); }
void BROWSER_KUPONA_ARHIVA() { browsers::arhiva::BROWSER_KUPONA_ARHIVA(); }

void UPUTSTVO() { manual::UPUTSTVO(); }

} // namespace mainwindow
