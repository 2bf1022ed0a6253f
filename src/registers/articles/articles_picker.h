#pragma once
// The article picker of the ticket card.
namespace registers::articles {

// Opens the articles register as a picker and, when a row is picked, writes its code,
// barcode, name and unit into MAT_ID_, MAT_BAR_, MAT_NAME_ and MAT_MER_ of the current
// record of the caller's work area, which is selected again afterwards. True when a row
// was picked.
bool ARTIKLI_SIFARNIK();

} // namespace registers::articles
