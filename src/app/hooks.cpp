/*
 * Forwards two entries to the hooks installed in proc().hooks: an unset hook gives NotBuilt,
 * otherwise the hook runs and its result gives Done or Failed.
 */
#include "app/hooks.h"

namespace app {

HookResult KUPONI_U_POSLOVNOJ_GODINI_NAPRAVI(const std::string& kind, bool warnings,
                                             const std::string& group)
{
    const auto& generator = proc().hooks.year_generator;
    if (!generator)
        return HookResult::NotBuilt;
    return generator(kind, warnings, group) ? HookResult::Done : HookResult::Failed;
}

HookResult MAIN_KUPON1(bool& restart)
{
    // Cleared first, so a caller that reads restart after NotBuilt sees false.
    restart = false;
    const auto& window = proc().hooks.main_window;
    if (!window)
        return HookResult::NotBuilt;
    restart = window();
    return HookResult::Done;
}

} // namespace app
