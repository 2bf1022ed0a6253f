/*
 * Both opens pass the same table, index key and notice, and differ only in the alias: SIFARNIK1
 * for the register window, SIFARNIKR for the picker.
 */
#include "registers/workers/workers_open.h"

#include "app/table_open.h"

namespace registers::workers {

bool START_DBF_NTX_SIFARNIKA()
{
    return app::USE_WITH_FRESH_INDEX("RADNICI", "SIFARNIK1", "G0_+RNAZIV_", "RADNICI",
                                     "LISTA RADNIKA NA MAŠINAMA");
}

bool START_DBF_NTX_SIFARNIKR()
{
    return app::USE_WITH_FRESH_INDEX("RADNICI", "SIFARNIKR", "G0_+RNAZIV_", "RADNICI",
                                     "LISTA RADNIKA NA MAŠINAMA");
}

} // namespace registers::workers
