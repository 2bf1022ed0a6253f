/*
 * Sets report engine options through the manager's loaded library. Init stores the manager and
 * binds each name in entries(), and each setter then sends its argument to the matching entry. A
 * setter called before Init finds no bound entry and so raises the engine error. Logical setters
 * send a fixed code when their value is absent.
 */
#include "reports/frengineoptions.h"

#include "reports/frreportmanager.h"

namespace reports {

const std::vector<std::string>& frEngineOptions::entries()
{
    static const std::vector<std::string> names = {"SetConvertNulls", "SetDoublePass", "SetPrintIfEmpty",
                                                   "SetSilentMode", "SetNewSilentMode", "SetMaxMemSize",
                                                   "SetTempDir", "SetUseFileCache"};
    return names;
}

frEngineOptions& frEngineOptions::Init(frReportManager& oManager)
{
    frManager = &oManager;
    PrepareCalls();
    return *this;
}

void frEngineOptions::PrepareCalls()
{
    // Replaces the whole table with fresh bindings from the manager's library handle.
    calls = bind_entries(frManager->frSystHandle, entries());
}

frEngineOptions& frEngineOptions::SetConvertNulls(const rt::Value& lConvert)
{
    execute(calls.get("SetConvertNulls"), {logical_or_code(lConvert, 1)});
    return *this;
}

frEngineOptions& frEngineOptions::SetDoublePass(const rt::Value& lDouble)
{
    execute(calls.get("SetDoublePass"), {logical_or_code(lDouble, 0)});
    return *this;
}

frEngineOptions& frEngineOptions::SetPrintIfEmpty(const rt::Value& lPrint)
{
    execute(calls.get("SetPrintIfEmpty"), {logical_or_code(lPrint, 1)});
    return *this;
}

frEngineOptions& frEngineOptions::SetSilentMode(const rt::Value& lSilent)
{
    execute(calls.get("SetSilentMode"), {logical_or_code(lSilent, 0)});
    return *this;
}

void frEngineOptions::SetNewSilentMode(const rt::Value& nMode)
{
    // There is no default here: a nil mode reaches the engine as an absent argument, as it does in
    // SetMaxMemSize.
    execute(calls.get("SetNewSilentMode"), {value_arg(nMode)});
}

frEngineOptions& frEngineOptions::SetMaxMemSize(const rt::Value& nSize)
{
    execute(calls.get("SetMaxMemSize"), {value_arg(nSize)});
    return *this;
}

rt::CallValue frEngineOptions::SetTempDir(const rt::Value& sDir)
{
    // The engine answers through the call value tmp_RetVal, which is created empty for this call;
    // whatever it holds after the call is returned.
    return execute_with_result(calls.get("SetTempDir"), {text_or_empty(sDir)}, "tmp_RetVal");
}

frEngineOptions& frEngineOptions::SetUseFileCache(const rt::Value& lUse)
{
    execute(calls.get("SetUseFileCache"), {logical_or_code(lUse, 0)});
    return *this;
}

} // namespace reports
