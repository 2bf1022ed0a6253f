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

HookResult MAIN_KUPON1()
{
    const auto& window = proc().hooks.main_window;
    if (!window)
        return HookResult::NotBuilt;
    window();
    return HookResult::Done;
}

} // namespace app
