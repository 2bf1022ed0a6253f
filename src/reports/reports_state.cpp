#include "reports/reports_state.h"

namespace reports {

Process& process()
{
    static Process p;
    return p;
}

} // namespace reports
