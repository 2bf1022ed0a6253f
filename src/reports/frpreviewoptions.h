#pragma once
// The report manager's preview options: each setter forwards its value to one engine
// entry at once; the object keeps no setting.
#include <string>
#include <vector>

#include "reports/engine_call.h"

namespace reports {

struct frReportManager;

struct frPreviewOptions {
    frReportManager* frManager = nullptr;   // the manager that made the object; not owned
    EntryTable calls;

    static const std::vector<std::string>& entries();
    frPreviewOptions& Init(frReportManager& oManager);
    void PrepareCalls();

    frPreviewOptions& SetAllowEdit(const rt::Value& lAllow = {});          // absent: 1
    frPreviewOptions& SetButtons(const rt::Value& nButtons = {});          // absent: 0
    frPreviewOptions& SetDoubleBuffered(const rt::Value& lDouble = {});    // absent: 1
    frPreviewOptions& SetMaximized(const rt::Value& lMax = {});            // absent: 1
    frPreviewOptions& SetBounds(const rt::Value& nLeft = {}, const rt::Value& nTop = {},
                                const rt::Value& nWidth = {}, const rt::Value& nHeight = {});
    frPreviewOptions& SetOutlineVisible(const rt::Value& lVis = {});       // absent: 0
    frPreviewOptions& SetOutlineExpand(const rt::Value& lExpand = {});     // absent: 1
    frPreviewOptions& SetOutlineWidth(const rt::Value& nWidth = {});       // absent: 120
    frPreviewOptions& SetShowCaptions(const rt::Value& lShow = {});        // absent: 0
    rt::CallValue SetZoom(const rt::Value& nZoom = {});                    // tmp_Param after the call
    int SetZoomMode(const rt::Value& nZMode = {});                         // absent: -1; the entry's number
    frPreviewOptions& SetPictureCacheInFile(const rt::Value& lCache = {}); // absent: 0
};

} // namespace reports
