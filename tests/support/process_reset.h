#pragma once
// Puts back the process-wide state of the layers up to the application frame, so that
// no test sees what an earlier test of the same program left behind. Fixtures of
// higher layers reset their own process objects after calling this.
#include "app/process.h"
#include "platform/osnovka/process.h"
#include "platform/osnovkax/process.h"
#include "platform/vuzuzozuv/process.h"
#include "reports/reports_state.h"

namespace app_test {

inline void reset_process_state()
{
    // The base library keeps its folders (set by the fixture); its counters and nesting go.
    osnovka::Process& base = osnovka::proc();
    base.wait_depth = 0;
    base.progress_open = false;
    base.progress_total = 0;
    base.progress_step = 0;
    base.app_window = 0;
    base.table_notices = 0;
    base.refused_shown.clear();
    osnovkax::proc() = {};
    vuzuzozuv::proc() = {};
    reports::proc().FrPrn.reset();
    reports::proc().cReportFile.clear();
    reports::proc().disconnect_session = {};
    app::proc() = {};
}

} // namespace app_test
