#pragma once
// Adding a downtime reason under a new five-digit code, and the reason card.
#include "platform/gui/dialog.h"

namespace registers::downtime {

// The new-reason entry, then the view redrawn and the type-ahead emptied. Always true.
bool DODAJ_SLOG(const gui::ObjectRef& oBrowse);

// Asks for the code (EUPIS0 "Šifra zastoja"), writes it as five digits with leading
// zeros and appends a row with that code and its EAN-13 barcode (the append lock
// released); the new row is current. false after an empty or cancelled entry (silent),
// a negative number (error box), a code some reason already has ("Postoji " and the
// code; that reason becomes current) or a refused append (notice, no row written).
bool SIFRA_ZASTOJA_CONTROL(const gui::ObjectRef& oBrowse);

// The card "KARTICA ZASTOJA NA RADNOJ MAŠINI" on the current row: code (5 digits), name,
// barcode (13 digits), under a record lock. false when there is no row (no card) or the
// lock is refused (notice without a description); true after the card, the lock released
// and the window (xgetlist, oBrowse) refreshed.
bool IZMENI_CARD(gui::GetList& xgetlist, const gui::ObjectRef& oBrowse);

} // namespace registers::downtime
