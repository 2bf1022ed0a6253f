/*
 * Opens ZASTOJI as SIFARNIK1 with the index ZASTOJI on ZBRINV_ through one shared table helper,
 * passing it the notice for a refused open.
 */
#include "registers/downtime/downtime_open.h"

#include "app/table_open.h"

namespace registers::downtime {

bool START_DBF_NTX_SIFARNIKA()
{
    return app::USE_WITH_FRESH_INDEX("ZASTOJI", "SIFARNIK1", "ZBRINV_", "ZASTOJI",
                                     "LISTA ZASTOJA RADNIH MAŠINA");
}

} // namespace registers::downtime
