#pragma once
// What the index's files share besides the page codec (ntx_page.h): ntx.cpp, the open
// index (its shared-file protocol, tree and census), and ntx_write.cpp, the writer of a new
// file. Not for code outside the runtime.
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "runtime/ntx.h"

namespace rt::ntx_detail {

inline std::string os_error() { return std::strerror(errno); }

// A file just written whole by this process: its count is known without reading it.
void remember_written(const NtxFile::Impl& m, std::size_t keys, std::uint32_t highest);

} // namespace rt::ntx_detail
