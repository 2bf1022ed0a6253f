/*
 * Opens the work-order table for the register, shared, under the alias SIFARNIK1.
 */
#include "registers/orders/orders_open.h"

#include "app/table_open.h"

namespace registers::orders {

bool START_DBF_NTX_SIFARNIKA()
{
    return app::USE_OR_NOTICE("NALOZI", "SIFARNIK1", true, "LISTA RADNIH NALOGA");
}

} // namespace registers::orders
