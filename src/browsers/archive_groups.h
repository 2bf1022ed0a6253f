#pragma once
// The group table of the archive browser: one row per list of the archive (shift date,
// shift number and machine), a copy of the list's first ticket, in that order.
#include <string>

namespace browsers::arhiva {

// The key of the archive's date order.
inline constexpr const char* kDateKey = "DTOS(SMEND_)+STR(SMENA_)+MAS_ID_";

// With the archive open exclusive and current: the index KUPON2D on kDateKey built anew
// (left on disk, controlling), then `file` written with the archive's structure and one
// row per key value in key order, each a copy of the key's ticket with the lowest record
// number. false (last_error) when the index or the table could not be written.
bool write_group_table(const std::string& file);

} // namespace browsers::arhiva
