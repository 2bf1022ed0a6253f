// The ticket counter of the register windows (F5).
#include "registers/frame/ticket_count.h"

#include "app/table_open.h"
#include "platform/osnovka/progress.h"
#include "runtime/text.h"
#include "runtime/workarea.h"

namespace registers::frame {

// The caller's area number is kept so each row's pass can switch to KUPON1 and come back, and so a
// failed open leaves that area selected.
bool COUNT_TICKETS(const std::function<std::string()>& key, const std::vector<std::string>& ticket_fields,
                   bool blank_key_counts_none)
{
    const int radno = rt::SELECT();
    if (!app::USE_OR_NOTICE("KUPON1", "KUPON1", true)) {
        rt::SELECT(radno);
        return false;
    }
    const int kupon1 = rt::SELECT();
    rt::SELECT(radno);
    osnovka::EC_P();
    for (rt::DBGOTOP(); !rt::EOF_(); rt::DBSKIP()) {
        // key() is read while the row's own area is current, before switching to KUPON1.
        const std::string wanted = rt::ALLTRIM(key());
        rt::SELECT(kupon1);
        // A ticket counts once however many of its fields match, because the test returns at the
        // first equal field.
        const long count = wanted.empty() && blank_key_counts_none ? 0 : rt::COUNT([&] {
            for (const std::string& field : ticket_fields)
                if (rt::ALLTRIM(rt::as_text(rt::FIELDGET(field))) == wanted)
                    return true;
            return false;
        });
        rt::SELECT(radno);
        // The lock is tried once, so a refused lock leaves that row's old ZUVA_.
        if (rt::RLOCK()) {
            rt::FIELDPUT("ZUVA_", static_cast<double>(count));
            rt::DBUNLOCK();
        }
    }
    rt::SELECT(kupon1);
    rt::DBCLOSEAREA();
    rt::SELECT(radno);
    rt::DBCOMMITALL();
    rt::DBGOTOP();
    osnovka::EC_K();
    return true;
}

} // namespace registers::frame
