#pragma once
// The operations of the work-order register window (and the finds of the order
// picker). Each works on the register's table SIFARNIK1 as the current work area;
// oBrowse is the window's table view, told to read its rows again.
#include <optional>

#include "platform/gui/dialog.h"

namespace registers::orders {

// Appends a row "NOVI NALOG" / "BARCOD" (other fields blank) and stays on it; the append
// lock is released. A refused append: the notice "LISTA RADNIH NALOGA", no row written
// and false.
bool DODAJ_SLOG(const gui::ObjectRef& oBrowse);

// Deletes the current order after the question "BRIŠI" (the frame's delete: the row is
// removed only while it still holds the designation and barcode asked about); the
// register is reopened on the same record number. true also when declined, on an empty
// table or when the table could not be had alone; false when the register could not be
// opened again (the window then closes).
bool BRISI_SLOG(const gui::ObjectRef& oBrowse);

// Deletes every order after the question. nullopt when declined; true after the delete
// (or when the table could not be had alone: nothing deleted); false when the register
// could not be opened again. Every other open table is closed.
std::optional<bool> BRISI_SVE(const gui::ObjectRef& oBrowse);

// Finds by a part of the designation (NALOGO_) or of the accounting number (NALOG_), in
// record order from the first row; no hit: the error box and the row stays. true.
bool NADJI_NAZIV(const gui::ObjectRef& oBrowse);
bool NADJI_SIFRU(const gui::ObjectRef& oBrowse);

// F5: for every order, the working-list tickets whose PRO_NAL_ is its barcode NALOGB_
// (both trimmed; a blank barcode counts the tickets with a blank PRO_NAL_). false after the notice when KUPON1.DBF cannot be opened.
bool ZUVA_BROJAC();

// F2: the notice that taking orders from the ERP is not built.
void NALOZI_IZ_ERP();

} // namespace registers::orders
