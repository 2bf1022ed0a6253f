#pragma once
// The row work of the workers register and the worker picker: add under a new code,
// delete one or all, find by name or code, and the status and group filters. Each works
// on the current work area (the window's table: SIFARNIK1 in the register, SIFARNIKR in
// the picker); oBrowse is the window's table view, told to read its rows again.
#include <optional>
#include <string>

#include "platform/gui/dialog.h"

namespace registers::workers {

// Asks for the code of a new worker and appends a row with that code and its barcode;
// then the view redrawn and the type-ahead emptied. Always true.
bool DODAJ_SLOG(const gui::ObjectRef& oBrowse);

// The code entry of DODAJ_SLOG. true when a row was appended (it is the current row);
// false after an empty or cancelled entry (silent), a code that does not fit the four
// digits (error box), a code some worker already has ("Postoji " and the code; that
// worker becomes current when the window shows it) or a refused append (notice).
bool SIFRA_RADNIKA_CONTROL(const gui::ObjectRef& oBrowse);

// Deletes the current worker after the question "BRIŠI"; the table is reopened as
// SIFARNIK1 (no filter) on its first row. true also when declined, when there was no row
// or when the table could not be had alone; false when the register could not be opened
// again (the window then closes).
bool BRISI_SLOG(const gui::ObjectRef& oBrowse);

// Deletes every worker after the question. nullopt when declined; true after the
// delete (or when the table could not be had alone); false when the register could not
// be opened again.
std::optional<bool> BRISI_SVE(const gui::ObjectRef& oBrowse);

// Asks for a part of a name (NADJI_NAZIV) or a code (NADJI_SIFRU) and makes the first
// matching worker, from the first row in the area's order and through its filter, the
// current row; no match: error box "STOP" and the row stays; the box left with
// Odustani: nothing changes, no box. Always true.
bool NADJI_NAZIV();
bool NADJI_SIFRU();

// Filters: only the workers of one status (O0_), of one group (G0_), or all again; each
// clears the filter in force first, goes to the first row and redraws.
void OZNAKA_STATUSA(const std::string& oznaka, const gui::ObjectRef& oBrowse);
void JEDNA_GRUPA(const std::string& grupa, const gui::ObjectRef& oBrowse);
void SVE_GRUPE(const gui::ObjectRef& oBrowse);

} // namespace registers::workers
