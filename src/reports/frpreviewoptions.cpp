/*
 * Sets preview window options on the report engine in the same way the engine options are set.
 * Init stores the manager and binds the twelve names of entries(), and each setter forwards one
 * argument (four for SetBounds) to its entry. Absent logicals go as a fixed code and absent
 * numbers as a default, as given for each setter.
 */
#include "reports/frpreviewoptions.h"

#include "reports/frreportmanager.h"

namespace reports {

const std::vector<std::string>& frPreviewOptions::entries()
{
    static const std::vector<std::string> names = {
        "SetAllowEdit", "SetButtons", "SetDoubleBuffered", "SetMaximized", "SetBounds", "SetOutlineVisible",
        "SetOutlineExpand", "SetOutlineWidth", "SetShowCaptions", "SetZoom", "SetZoomMode", "SetPictureCacheInFile"};
    return names;
}

frPreviewOptions& frPreviewOptions::Init(frReportManager& oManager)
{
    frManager = &oManager;
    PrepareCalls();
    return *this;
}

void frPreviewOptions::PrepareCalls()
{
    calls = bind_entries(frManager->frSystHandle, entries());
}

frPreviewOptions& frPreviewOptions::SetAllowEdit(const rt::Value& lAllow)
{
    execute(calls.get("SetAllowEdit"), {logical_or_code(lAllow, 1)});
    return *this;
}

frPreviewOptions& frPreviewOptions::SetButtons(const rt::Value& nButtons)
{
    execute(calls.get("SetButtons"), {number_or_default(nButtons, 0)});
    return *this;
}

frPreviewOptions& frPreviewOptions::SetDoubleBuffered(const rt::Value& lDouble)
{
    execute(calls.get("SetDoubleBuffered"), {logical_or_code(lDouble, 1)});
    return *this;
}

frPreviewOptions& frPreviewOptions::SetMaximized(const rt::Value& lMax)
{
    execute(calls.get("SetMaximized"), {logical_or_code(lMax, 1)});
    return *this;
}

frPreviewOptions& frPreviewOptions::SetBounds(const rt::Value& nLeft, const rt::Value& nTop, const rt::Value& nWidth,
                                              const rt::Value& nHeight)
{
    // Each coordinate that is nil goes as an absent argument, and no defaults are filled in.
    execute(calls.get("SetBounds"), {value_arg(nLeft), value_arg(nTop), value_arg(nWidth), value_arg(nHeight)});
    return *this;
}

frPreviewOptions& frPreviewOptions::SetOutlineVisible(const rt::Value& lVis)
{
    execute(calls.get("SetOutlineVisible"), {logical_or_code(lVis, 0)});
    return *this;
}

frPreviewOptions& frPreviewOptions::SetOutlineExpand(const rt::Value& lExpand)
{
    execute(calls.get("SetOutlineExpand"), {logical_or_code(lExpand, 1)});
    return *this;
}

frPreviewOptions& frPreviewOptions::SetOutlineWidth(const rt::Value& nWidth)
{
    // An absent width sends 120.
    execute(calls.get("SetOutlineWidth"), {number_or_default(nWidth, 120)});
    return *this;
}

frPreviewOptions& frPreviewOptions::SetShowCaptions(const rt::Value& lShow)
{
    execute(calls.get("SetShowCaptions"), {logical_or_code(lShow, 0)});
    return *this;
}

rt::CallValue frPreviewOptions::SetZoom(const rt::Value& nZoom)
{
    // The zoom goes as the argument, 0 when nil, and nZoom as given also becomes the initial
    // content of tmp_Param. Whatever the entry leaves in tmp_Param is returned.
    return execute_with_result(calls.get("SetZoom"), {number_or_default(nZoom, 0)}, "tmp_Param",
                               rt::call_value_of(nZoom));
}

int frPreviewOptions::SetZoomMode(const rt::Value& nZMode)
{
    // Unlike the other setters, this one returns the engine's numeric answer; a nil mode sends -1.
    return execute(calls.get("SetZoomMode"), {number_or_default(nZMode, -1)});
}

frPreviewOptions& frPreviewOptions::SetPictureCacheInFile(const rt::Value& lCache)
{
    execute(calls.get("SetPictureCacheInFile"), {logical_or_code(lCache, 0)});
    return *this;
}

} // namespace reports
