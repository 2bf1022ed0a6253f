#pragma once
// Looking a machine up by its designation.
#include <string>

namespace registers::machines {

// The button number REBROJ_ of the first machine (record order) whose OZNAKA_, trimmed,
// equals `designation` trimmed; "" when none has it or MASHINE.DBF cannot be opened.
// The caller's current work area is left as it was.
std::string machine_button(const std::string& designation);

} // namespace registers::machines
