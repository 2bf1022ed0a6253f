#pragma once
// A machine's crew from the workers register: the workers whose MASINA1_ to MASINA4_
// name the machine's designation.
#include <string>

#include "platform/gui/element.h"

namespace registers::machines {

// Refills the two crew slots of group cGrupa ("A" to "D"; any other text writes
// nothing) on the current record of the caller's current area, which the caller holds
// locked or exclusive: the group's first operator ("R") into the odd slot, its first
// other worker into the even slot, blanks where nobody names the machine. cOznaka is
// OZNAKA_ as stored (compared exactly); a blank one is named by nobody. nMasina is not used. The caller's area and
// record stay current; a refused workers table gives the notice and changes nothing.
// `workers`: the workers table read (the year generator's demo machines read the demo
// workers made beside them).
void PREUZIMANJE_RADNIKA_IZ_KARTICE_RADNIKA(double nMasina, const std::string& cOznaka,
                                            const std::string& cGrupa, const std::string& workers = "RADNICI");

// The machine card's crew button: after a confirmation, the whole crew of the card's
// row refilled under its record lock, then the card refreshed.
void RADNICI_U_MASINU(gui::GetList& getlist);

// The four machines of the worker named `ime` (trimmed, case ignored): two blanks and
// MASINA1_ to MASINA4_ separated by one blank (45 characters); "" when not found or the
// workers table cannot be opened.
std::string PODACI(const std::string& ime);

} // namespace registers::machines
