#pragma once
// The report manager's report options (author, dates, name, version ...): each setter
// forwards its value to one engine entry at once; the object keeps no setting.
#include <optional>
#include <string>
#include <vector>

#include "reports/engine_call.h"

namespace reports {

struct frReportManager;

struct frReportOptions {
    frReportManager* frManager = nullptr;   // the manager that made the object; not owned
    EntryTable calls;

    static const std::vector<std::string>& entries();
    frReportOptions& Init(frReportManager& oManager);
    void PrepareCalls();

    // Each returns what the engine left in tmp_RetVal.
    rt::CallValue SetAuthor(const rt::Value& sAuthor = {});
    rt::CallValue SetCompressed(const rt::Value& lCompressed = {});   // absent: -1
    rt::CallValue SetCreateDate(const rt::Value& sDateTime = {});
    rt::CallValue SetLastChange(const rt::Value& sDateTime = {});
    rt::CallValue SetDescription(const rt::Value& sDescription = {});
    rt::CallValue SetInitString(const rt::Value& sInitString = {});
    rt::CallValue SetName(const rt::Value& sName = {});
    rt::CallValue SetPassword(const rt::Value& sPassword = {});
    // The version array (grown to four elements in place) goes in tmp_Param; returns
    // what tmp_Param holds after the call.
    rt::CallValue SetVersion(std::optional<rt::CallArray> aVersion = std::nullopt);
};

} // namespace reports
