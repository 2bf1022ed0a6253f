#pragma once
// The worker picker: the window RADNICI___SIFARNIK (the machine card replaces a crew
// member with it) and the ticket card's wrapper RADNICI_SIFARNIK.
#include <optional>
#include <string>
#include <vector>

#include "runtime/value.h"

namespace registers::workers {

// {picked, G0_, RNAZIV_, RBARCOD_, O0_}: picked after PREUZMI or a chosen row, the other
// four read from the row highlighted when the window closed (blank when none). Not
// picked on an empty list (also one a filter emptied): there is no worker to take. When
// RADNICI.DBF cannot be opened: the open's one notice ("LISTA RADNIKA NA MAŠINAMA") and
// {false, "G", "IME RADNIKA", "1000000000001", "R"}. The list
// opens on the first worker (group, then name) whose name contains imeprezime (trimmed,
// upper case), else on the first row; oznaka is not used. The caller's area is current
// again and SIFARNIKR closed.
std::vector<rt::Value> RADNICI___SIFARNIK(const std::string& oznaka,
                                          const std::optional<std::string>& imeprezime = std::nullopt);

// oznaka: "S" shift chief or "R" machine operator (exactly); imeprezime: the name now on
// the ticket (positions the list). When a worker is taken, writes group, name and barcode
// into the SEF_ID_/SEF_NAME_/SEF_SME_ or RAD_ID_/RAD_NAME_/RAD_NIK_ fields of the current
// record of the caller's work area, which is selected again afterwards. True when a
// worker was taken (any other letter writes nothing).
bool RADNICI_SIFARNIK(const std::string& oznaka, const std::string& imeprezime);

} // namespace registers::workers
