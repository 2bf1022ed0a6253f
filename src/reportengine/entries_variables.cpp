// Report variables, usable in templates as [name]; values travel in tmp_Param and
// tmp_RetVal.
#include "reportengine/engine_entry.h"
#include "runtime/callvalues.h"

using namespace reportengine;

// Category, name; the value in tmp_Param.
extern "C" Q_DECL_EXPORT int AddVariable(const KeArg* a, int n)
{
    return run_entry("AddVariable", a, n, [&] {
        engine().variables[arg_text(a, n, 1)] = rt::get_call_value("tmp_Param").value;
        return 1;
    });
}

extern "C" Q_DECL_EXPORT int SetVariable(const KeArg* a, int n)
{
    return run_entry("SetVariable", a, n, [&] {
        engine().variables[arg_text(a, n, 0)] = rt::get_call_value("tmp_Param").value;
        return 1;
    });
}

extern "C" Q_DECL_EXPORT int GetVariable(const KeArg* a, int n)
{
    return run_entry("GetVariable", a, n, [&] {
        const auto it = engine().variables.find(arg_text(a, n, 0));
        if (it == engine().variables.end())
            return 0;
        rt::set_call_value("tmp_RetVal", rt::call_value_of(it->second));
        return 1;
    });
}

extern "C" Q_DECL_EXPORT int DeletVariable(const KeArg* a, int n)
{
    return run_entry("DeletVariable", a, n, [&] { return engine().variables.erase(arg_text(a, n, 0)) > 0 ? 1 : 0; });
}

// Variables are kept by name only; a category holds nothing of its own.
extern "C" Q_DECL_EXPORT int DeletCategory(const KeArg* a, int n)
{
    return run_entry("DeletCategory", a, n, [] { return 1; });
}

extern "C" Q_DECL_EXPORT int SetScriptVar(const KeArg* a, int n)
{
    return unsupported_call("SetScriptVar", a, n);
}

extern "C" Q_DECL_EXPORT int GetScriptVar(const KeArg* a, int n)
{
    return unsupported_call("GetScriptVar", a, n);
}
