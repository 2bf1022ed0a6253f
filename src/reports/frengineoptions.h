#pragma once
// The report manager's engine options: each setter forwards its value to one engine
// entry at once; the object keeps no setting.
#include <string>
#include <vector>

#include "reports/engine_call.h"

namespace reports {

struct frReportManager;

struct frEngineOptions {
    frReportManager* frManager = nullptr;   // the manager that made the object; not owned
    EntryTable calls;

    static const std::vector<std::string>& entries();
    frEngineOptions& Init(frReportManager& oManager);
    void PrepareCalls();

    frEngineOptions& SetConvertNulls(const rt::Value& lConvert = {});   // absent: 1
    frEngineOptions& SetDoublePass(const rt::Value& lDouble = {});      // absent: 0
    frEngineOptions& SetPrintIfEmpty(const rt::Value& lPrint = {});     // absent: 1
    frEngineOptions& SetSilentMode(const rt::Value& lSilent = {});      // absent: 0
    void SetNewSilentMode(const rt::Value& nMode = {});                 // no default
    frEngineOptions& SetMaxMemSize(const rt::Value& nSize = {});        // no default
    rt::CallValue SetTempDir(const rt::Value& sDir = {});               // tmp_RetVal
    frEngineOptions& SetUseFileCache(const rt::Value& lUse = {});       // absent: 0
};

} // namespace reports
