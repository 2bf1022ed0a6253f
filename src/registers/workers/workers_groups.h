#pragma once
// The administrator's swap of two crew groups in the workers register.

namespace registers::workers {

// Asks for two group letters (EUPIS2, "ZAMENA GRUPA"), confirms, and gives every worker
// of the first group the second letter and every worker of the second group the first,
// in one pass over RADNICI.DBF opened exclusive: each row goes straight to its new
// letter, so an interrupted run leaves no letter other than the two. A worker still
// marked "X" or "Y" (left by an interrupted swap) goes to the second or the first chosen
// group; no row keeps either mark. A blank entry ends
// silently; a letter outside A to D gives "DOZVOLJENA SLOVA SU A,B,C,D". true after a
// swap ("ZAMENA GRUPA" message); false when nothing was swapped, also when the table
// cannot be had alone (notice without a description).
bool PROMENA_GRUPE_RADNIKA();

} // namespace registers::workers
