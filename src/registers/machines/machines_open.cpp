/*
 * Opens the machines table for the register window through the shared open-or-notice helper, under
 * alias SIFARNIK1 and with the window's notice text.
 */
#include "registers/machines/machines_open.h"

#include "app/table_open.h"

namespace registers::machines {

bool START_DBF_NTX_SIFARNIKA()
{
    return app::USE_OR_NOTICE("MASHINE", "SIFARNIK1", true, "LISTA RADNIH MAŠINA");
}

} // namespace registers::machines
