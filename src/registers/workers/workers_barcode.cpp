/*
 * Rebuilds a worker's EAN-13 barcode from a code string and stores it in the current row under a
 * record lock.
 */
#include "registers/workers/workers_barcode.h"

#include "app/barcode_digits.h"
#include "runtime/workarea.h"

namespace registers::radnici {

void PROMENI_BARCOD(const std::string& ROBS, const std::function<void()>& refresh_all)
{
    const std::string barcode = app::BARCOD13_KONTROLNIBROJ(ROBS);
    // At end of file or on a refused lock the function returns with nothing written.
    if (rt::EOF_() || !rt::RLOCK())
        return;
    rt::FIELDPUT("RBARCOD_", barcode);
    if (refresh_all)
        refresh_all();
    rt::DBUNLOCK();
}

} // namespace registers::radnici
