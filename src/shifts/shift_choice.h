#pragma once
// The shift number, the active machine and the machine's work order chosen on the main
// window's shift panel; each takes effect when the window restarts.

namespace shifts {

// Rebuilds SMENA.DBF for shift sbr with the date and group stored by the shift-date and
// crew-group dialogs (the current shift's date and group where none valid is stored);
// false when the shift table could not be rebuilt, or after an error box when the date
// lies outside the archive's business year (nothing is changed then).
bool IZMENA_BROJA_SMENE(int sbr);

// Makes the machine of button mbr the one this computer works for (FLAG_ in
// MASHINE.DBF, opened shared, each row written under its record lock); false when refused
// (the reason has been shown; a row another program edits now changes no mark).
bool IZMENA_BROJA_MASINE(int mbr);

// Gives the machine of button mbr a work order from the work-order picker (the machine's
// row written under its record lock, MASHINE.DBF opened shared); false when nothing was
// stored.
bool IZMENA_BROJA_NALOGA(int mbr);

} // namespace shifts
