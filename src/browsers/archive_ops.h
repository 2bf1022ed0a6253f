#pragma once
// The archive browser's operations on its group table: opening the list of the current
// row for work, and finding the first list of a shift date.

namespace browsers::arhiva {

// The list of TOTALI's current row (its UUIDSMENE_) copied from the archive into the
// working list and worked on in the shift-machine browser (mode 2), which merges it back
// when it closes. The copy first merges tickets still left in the working list into the
// archive and keeps them when that fails; when the copy cannot be made (its notice is
// shown) no browser opens and the working list is as it was. Nothing happens on an
// empty group table. A row of a list without an id (an archive of an earlier version) gets
// the id a start's look-up gives that list (shifts::archived_list_id) first. The caller's
// work area is current again.
void BROWSER_KUPONA_SMENA_MASINA_IZ_ARHIVE();

// Asks for a date (EC_UPIS_DATUMA1) and makes the first row of the current work area
// (from its first row, in its order) whose SMEND_ is that date current: true. No date:
// false, nothing moved or shown. No such row: the row current before, then the error box
// "Datum dd.mm.yyyy ne postoji" (title "STOP"), false.
bool DATUM_SMENE_PRONADJI();

} // namespace browsers::arhiva
