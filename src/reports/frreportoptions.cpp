/*
 * Forwards each report option to the report engine, keeping nothing itself. Init stores the
 * manager and binds every name from entries() to an engine entry through the manager's
 * frSystHandle. Each setter then calls its bound entry by name and returns what
 * execute_with_result reads back. Init must run before any setter, because calls is filled only
 * there. Text setters pass their argument as text or empty, SetCompressed as a logical or the code
 * -1, and SetVersion passes a four-element array through a call value.
 */
#include "reports/frreportoptions.h"

#include "reports/frreportmanager.h"

namespace reports {

const std::vector<std::string>& frReportOptions::entries()
{
    // These strings must match the names the setters pass to calls.get, because binding and lookup
    // both go by them.
    static const std::vector<std::string> names = {"SetAuthor", "SetCompressed", "SetCreateDate",
                                                   "SetLastChange", "SetDescription", "SetInitString",
                                                   "SetName", "SetPassword", "SetVersion"};
    return names;
}

frReportOptions& frReportOptions::Init(frReportManager& oManager)
{
    frManager = &oManager;
    PrepareCalls();
    return *this;
}

void frReportOptions::PrepareCalls()
{
    // Reads the handle through frManager, so it can run only after Init has set the manager.
    calls = bind_entries(frManager->frSystHandle, entries());
}

rt::CallValue frReportOptions::SetAuthor(const rt::Value& sAuthor)
{
    return execute_with_result(calls.get("SetAuthor"), {text_or_empty(sAuthor)}, "tmp_RetVal");
}

rt::CallValue frReportOptions::SetCompressed(const rt::Value& lCompressed)
{
    return execute_with_result(calls.get("SetCompressed"), {logical_or_code(lCompressed, -1)}, "tmp_RetVal");
}

rt::CallValue frReportOptions::SetCreateDate(const rt::Value& sDateTime)
{
    return execute_with_result(calls.get("SetCreateDate"), {text_or_empty(sDateTime)}, "tmp_RetVal");
}

rt::CallValue frReportOptions::SetLastChange(const rt::Value& sDateTime)
{
    return execute_with_result(calls.get("SetLastChange"), {text_or_empty(sDateTime)}, "tmp_RetVal");
}

rt::CallValue frReportOptions::SetDescription(const rt::Value& sDescription)
{
    return execute_with_result(calls.get("SetDescription"), {text_or_empty(sDescription)}, "tmp_RetVal");
}

rt::CallValue frReportOptions::SetInitString(const rt::Value& sInitString)
{
    return execute_with_result(calls.get("SetInitString"), {text_or_empty(sInitString)}, "tmp_RetVal");
}

rt::CallValue frReportOptions::SetName(const rt::Value& sName)
{
    return execute_with_result(calls.get("SetName"), {text_or_empty(sName)}, "tmp_RetVal");
}

rt::CallValue frReportOptions::SetPassword(const rt::Value& sPassword)
{
    return execute_with_result(calls.get("SetPassword"), {text_or_empty(sPassword)}, "tmp_RetVal");
}

rt::CallValue frReportOptions::SetVersion(std::optional<rt::CallArray> aVersion)
{
    // An absent or null array is replaced by a fresh empty one. A given array is shared, not
    // copied, so the caller's own array grows: for example {1, 2} becomes {1, 2, nil, nil}, while
    // a longer array is left as it is.
    rt::CallArray version = aVersion && *aVersion ? *aVersion : std::make_shared<std::vector<rt::CallValue>>();
    if (version->size() < 4)
        version->resize(4);
    rt::CallValue param;
    param.array = version;
    // No positional arguments are passed; the engine finds the array under the call value
    // tmp_Param.
    return execute_with_result(calls.get("SetVersion"), {}, "tmp_Param", param);
}

} // namespace reports
