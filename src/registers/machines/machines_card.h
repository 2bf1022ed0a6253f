#pragma once
// The machine card: identity, the crew block with its eight slots and their
// replacement through the worker picker, the current work order.
#include <string>

#include "platform/gui/dialog.h"

namespace registers::machines {

// The card "KARTICA RADNE MAŠINE" on the current row of the current work area, every
// field written straight into the row under its record lock, held while the card is
// open. false when there is no row or after the notice (no description) when the lock
// is refused; true after the card has closed (the register window refreshed, the
// caller's area current again).
bool IZMENI(gui::GetList& xgetlist, const gui::ObjectRef& oBrowse);

// The replace button of crew slot br (1 to 8): after the question, the worker picked in
// the worker picker (opened on the slot's name pime) goes into the slot: name, barcode,
// his own status and the slot's group letter, under the row's lock taken one level
// deeper (the card's own lock stays). Declined: nothing, no refresh; nothing picked or a
// refused lock (notice): nothing written, the card refreshed.
void ZAMENA(gui::GetList& GetList, const std::string& oznaka, const std::string& pime, int br);

} // namespace registers::machines
