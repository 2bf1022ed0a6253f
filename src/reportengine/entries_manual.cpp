// Reports built by calls instead of a template, and mail: not offered by this engine.
#include "reportengine/engine_entry.h"

using namespace reportengine;

extern "C" Q_DECL_EXPORT int StartManualBuild(const KeArg* a, int n)
{
    // Every entry here goes through unsupported_call: the call is logged, an error naming the
    // entry is kept for "GetErrors", and the host is answered 0.
    return unsupported_call("StartManualBuild", a, n);
}

extern "C" Q_DECL_EXPORT int MemoAt(const KeArg* a, int n)
{
    return unsupported_call("MemoAt", a, n);
}

extern "C" Q_DECL_EXPORT int SetDefaultFontProperty(const KeArg* a, int n)
{
    return unsupported_call("SetDefaultFontProperty", a, n);
}

extern "C" Q_DECL_EXPORT int NewPage(const KeArg* a, int n)
{
    return unsupported_call("NewPage", a, n);
}

extern "C" Q_DECL_EXPORT int SetManualObjProperty(const KeArg* a, int n)
{
    return unsupported_call("SetManualObjProperty", a, n);
}

extern "C" Q_DECL_EXPORT int LineAt(const KeArg* a, int n)
{
    return unsupported_call("LineAt", a, n);
}

extern "C" Q_DECL_EXPORT int PictureAt(const KeArg* a, int n)
{
    return unsupported_call("PictureAt", a, n);
}

extern "C" Q_DECL_EXPORT int SendMail(const KeArg* a, int n)
{
    // No mail is sent; the answer is 0 like the other entries here.
    return unsupported_call("SendMail", a, n);
}
