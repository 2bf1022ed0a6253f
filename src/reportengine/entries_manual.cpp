// Reports built by calls instead of a template, and mail: not offered by this engine.
#include "reportengine/engine_entry.h"

using namespace reportengine;

extern "C" Q_DECL_EXPORT int StartManualBuild(const KeArg* a, int n)
{
    return run_entry("StartManualBuild", a, n, [] { return unsupported_entry("StartManualBuild"); });
}

extern "C" Q_DECL_EXPORT int MemoAt(const KeArg* a, int n)
{
    return run_entry("MemoAt", a, n, [] { return unsupported_entry("MemoAt"); });
}

extern "C" Q_DECL_EXPORT int SetDefaultFontProperty(const KeArg* a, int n)
{
    return run_entry("SetDefaultFontProperty", a, n, [] { return unsupported_entry("SetDefaultFontProperty"); });
}

extern "C" Q_DECL_EXPORT int NewPage(const KeArg* a, int n)
{
    return run_entry("NewPage", a, n, [] { return unsupported_entry("NewPage"); });
}

extern "C" Q_DECL_EXPORT int SetManualObjProperty(const KeArg* a, int n)
{
    return run_entry("SetManualObjProperty", a, n, [] { return unsupported_entry("SetManualObjProperty"); });
}

extern "C" Q_DECL_EXPORT int LineAt(const KeArg* a, int n)
{
    return run_entry("LineAt", a, n, [] { return unsupported_entry("LineAt"); });
}

extern "C" Q_DECL_EXPORT int PictureAt(const KeArg* a, int n)
{
    return run_entry("PictureAt", a, n, [] { return unsupported_entry("PictureAt"); });
}

extern "C" Q_DECL_EXPORT int SendMail(const KeArg* a, int n)
{
    return run_entry("SendMail", a, n, [] { return unsupported_entry("SendMail"); });
}
