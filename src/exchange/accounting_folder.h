#pragma once
// The accounting folder's address as the exchange operations use it.
#include <string>

namespace exchange {

// true when the address is set; an empty one would put the files at the file system's
// root: the error box under `title`, false.
bool accounting_folder_set(const std::string& folder, const std::string& title);

} // namespace exchange
