#pragma once
// Putting a freshly written table in place of an existing one.
#include <functional>
#include <string>

namespace app {

// The old `target` becomes `keep_as` (an older file of that name is replaced), then
// `fresh` becomes `target`. When the second step fails the old table is moved back.
// Refused while any of the files is held open. false with the reason in rt::last_error().
// unchanged, when given, is asked once the old table has its new name (nobody can write it
// any more): false moves it back and refuses the swap (it was written after `fresh` was made).
bool SWAP_IN_TABLE(const std::string& fresh, const std::string& target, const std::string& keep_as,
                   const std::function<bool()>& unchanged = {});

} // namespace app
