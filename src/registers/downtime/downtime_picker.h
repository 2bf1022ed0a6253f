#pragma once
// The downtime-reason picker of the ticket card.
namespace registers::downtime {

// Opens the downtime-reason window; when a row is taken and registar is false, writes
// its code, name and barcode into MAT_ID_, MAT_NAME_ and MAT_BAR_ of the current record
// of the caller's work area, which is selected again afterwards. True when taken.
bool ZASTOJ_BROWSER(bool registar);

} // namespace registers::downtime
