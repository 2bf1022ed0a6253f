#pragma once
// The report manager's print options: each setter forwards its value to one engine
// entry at once; the object keeps no setting.
#include <string>
#include <vector>

#include "reports/engine_call.h"

namespace reports {

struct frReportManager;

struct frPrintOptions {
    frReportManager* frManager = nullptr;   // the manager that made the object; not owned
    EntryTable calls;

    static const std::vector<std::string>& entries();
    frPrintOptions& Init(frReportManager& oManager);
    void PrepareCalls();

    int SetCopies(const rt::Value& nCopies = {});                 // absent: -1; the entry's number
    bool SetCollate(const rt::Value& lCollate = {});              // absent: 2
    rt::CallValue SetPageNumbers(const rt::Value& sParam = {});   // tmp_RetVal
    rt::CallValue SetPrinter(const rt::Value& sPrinter = {});     // tmp_RetVal: the printer before
    int SetPrintPages(const rt::Value& nPages = {});              // absent: -1; the entry's number
    bool SetShowDialog(const rt::Value& lShow = {});              // absent: 2
    bool SetReverse(const rt::Value& lReverse = {});              // absent: 2
    frPrintOptions& ClearOptions();
};

} // namespace reports
