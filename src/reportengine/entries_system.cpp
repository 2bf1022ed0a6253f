// Engine start and end, error notice, title, icon and visual actions.
#include "reportengine/engine_entry.h"
#include "reportengine/report_output.h"

using namespace reportengine;

extern "C" Q_DECL_EXPORT int InitSyst(const KeArg* a, int n)
{
    return run_entry("InitSyst", a, n, [] {
        reset_engine();
        return 1;
    });
}

extern "C" Q_DECL_EXPORT int CloseSyst(const KeArg* a, int n)
{
    return run_entry("CloseSyst", a, n, [] {
        reset_engine();
        release_application();
        return 1;
    });
}

// The host reports an error raised while one of the long-running entries ran.
extern "C" Q_DECL_EXPORT int FrNotifyError(const KeArg* a, int n)
{
    return run_entry("FrNotifyError", a, n, [] {
        engine_error("Greška programa za vreme izveštaja");
        return 1;
    });
}

// The preview window carries the program's own icon.
extern "C" Q_DECL_EXPORT int SetIcon(const KeArg* a, int n)
{
    return run_entry("SetIcon", a, n, [] { return 1; });
}

extern "C" Q_DECL_EXPORT int SetTitle(const KeArg* a, int n)
{
    return run_entry("SetTitle", a, n, [&] {
        engine().title = arg_text(a, n, 0);
        return 1;
    });
}

// The preview and the outputs behave the same for every visual action.
extern "C" Q_DECL_EXPORT int SetVisualActions(const KeArg* a, int n)
{
    return run_entry("SetVisualActions", a, n, [] { return 1; });
}

// The engine's texts are the program's own; there is no language file to load.
extern "C" Q_DECL_EXPORT int LoadLangRes(const KeArg* a, int n)
{
    return run_entry("LoadLangRes", a, n, [] { return 1; });
}
