#pragma once
// The reports' process object: the report manager of the running (or last) report
// and the template path of the last text report.
#include <functional>
#include <memory>
#include <string>

#include "reports/frreportmanager.h"

namespace reports {

struct Process {
    std::unique_ptr<frReportManager> FrPrn;   // kept after DestroyFR until the next report
    std::string cReportFile;                  // template path of the last text report
    // Closes the server connection (set by the start-up in server mode); called before
    // the program ends because the engine library cannot be loaded.
    std::function<void()> disconnect_session;
};

Process& proc();

} // namespace reports
