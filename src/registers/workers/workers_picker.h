#pragma once
// The worker picker of the ticket card.
#include <string>

namespace registers::radnici {

// oznaka: "S" shift chief or "R" machine operator; imeprezime: the name now on the
// ticket (positions the list). When a worker is taken, writes group, name and barcode
// into the SEF_ or RAD_ fields of the current record of the caller's work area, which is
// selected again afterwards. True when a worker was taken.
bool RADNICI_SIFARNIK(const std::string& oznaka, const std::string& imeprezime);

} // namespace registers::radnici
