#pragma once
// Putting a freshly written table in place of an existing one.
#include <functional>
#include <string>

namespace app {

// The old `target` becomes `keep_as` (an older file of that name is replaced) and `fresh`
// becomes `target`; the target's name is never missing meanwhile, and a failed swap leaves
// the old table in place. Refused while any of the files is held open. false with the
// reason in rt::last_error(). unchanged, when given, is asked while the old table is held
// (nobody can write it any more): false refuses the swap (it was written after `fresh` was
// made).
bool SWAP_IN_TABLE(const std::string& fresh, const std::string& target, const std::string& keep_as,
                   const std::function<bool()>& unchanged = {});

} // namespace app
