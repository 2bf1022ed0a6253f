#pragma once
// Index files that the program builds from their table whenever it cannot tell they are
// current, reused while they carry the table's stamp: the index's time of change set to the
// table's own plus one nanosecond. Any later write of the table gives the table a new time,
// so the stamp no longer matches and the index is built again at its next use.
#include <filesystem>

namespace rt {

// true when `ntx` carries the stamp of `table` as the table is now.
bool index_stamped_for(const std::filesystem::path& ntx, const std::filesystem::path& table);

// Stamps `ntx` for `table`. The caller holds the table exclusive, and the index holds every
// record of the table with every write of both done. File times are coarse (a clock tick, or
// seconds on some shares), and a write after the stamp must never fall on the very time
// stamped: the stamp is left only once the file system's clock is seen past the table's
// time (the index's time set to "now" and read back, retried for a few milliseconds). false
// when not stamped; the index is then built at its next use.
bool stamp_index_for(const std::filesystem::path& ntx, const std::filesystem::path& table);

} // namespace rt
