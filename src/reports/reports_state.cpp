/*
 * Returns the single process-wide Process, built on the first call and shared by every caller.
 */
#include "reports/reports_state.h"

namespace reports {

Process& proc()
{
    static Process p;
    return p;
}

} // namespace reports
