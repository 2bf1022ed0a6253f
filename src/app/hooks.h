#pragma once
// Entries of other subsystems that the application frame calls. Each goes through the
// hook installed in app::proc().hooks; while its subsystem has not installed it the
// entry reports NotBuilt and does nothing.
#include <string>

#include "app/process.h"

namespace app {

// The business-year generator: kind "DEMO" or "RADNA", with warnings, start group.
HookResult KUPONI_U_POSLOVNOJ_GODINI_NAPRAVI(const std::string& kind, bool warnings,
                                             const std::string& group);

// The main program's main window; returns when the window has closed. restart is set
// when it closed for a restart (a change of the working context).
HookResult MAIN_KUPON1(bool& restart);

} // namespace app
