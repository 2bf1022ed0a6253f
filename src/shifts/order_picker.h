#pragma once
// The work-order picker as the shift panel calls it.
#include <string>

#include "shifts/state.h"

namespace shifts {

// {chosen, accounting number, designation, barcode}. Runs the picker installed in
// proc().order_picker; while the work-order register has none, {false}: nothing picked.
PickerResult NALOZI_SIFARNIK(const std::string& cNalog);

} // namespace shifts
