/*
 * Builds the archive browser's group table. OPEN_GROUP_TABLE opens KUPON2 shared under the wait
 * notice (EC_P), and write_group_table orders it by a temporary index and writes one row per
 * date-shift-machine key to a new temporary file. The archive is then closed and that file is
 * reopened exclusive as TOTALI. Every exit path ends the notice with EC_K before any box appears.
 */
#include "browsers/archive_groups.h"

#include "app/table_open.h"
#include "app/ticket_tables.h"
#include "platform/osnovka/messages.h"
#include "platform/osnovka/progress.h"
#include "platform/osnovka/temp.h"
#include "runtime/error.h"
#include "runtime/files.h"
#include "runtime/workarea.h"

namespace browsers::arhiva {

namespace tf = app::tf;

bool write_group_table(const std::string& file)
{
    // The order lives in an index of this program's own, gone once the table is written.
    const std::string order = osnovka::GDE_TMP("KD");
    bool written = false;
    std::string reason;
    // On failure the index's own error is the reason, and nothing is written.
    if (!rt::INDEX_ON({{kDateKey, order}}, true)) {
        reason = rt::last_error();
    } else {
        // Field positions are looked up once, so the key block does not search for names on every
        // record.
        const int date = rt::FIELDPOS(tf::name(tf::SMEND_));
        const int shift = rt::FIELDPOS(tf::name(tf::SMENA_));
        const int machine = rt::FIELDPOS(tf::name(tf::MAS_ID_));
        // The key joins the date as DTOS text, the shift number and the machine with "|". Tickets
        // that share all three give one key and therefore one row.
        written = rt::TOTAL_ON(
            [&] {
                return rt::Value(rt::DTOS(rt::as_date(rt::FIELDGET(date))) + "|"
                                 + std::to_string(rt::as_number(rt::FIELDGET(shift))) + "|"
                                 + rt::as_text(rt::FIELDGET(machine)));
            },
            file);
        // The reason is taken before DBCLEARINDEX and FERASE can overwrite last_error; it is put
        // back at the end for the caller.
        reason = rt::last_error();
        rt::DBCLEARINDEX();
    }
    // The index file is erased on both paths, so no index stays in the temporary folder.
    rt::FERASE(order + ".NTX");
    if (!written)
        rt::set_last_error(reason);
    return written;
}

bool OPEN_GROUP_TABLE(std::string& kupon2_total)
{
    osnovka::EC_P();
    // Shared: other programs archive their lists beside this one while it reads. A moment's
    // hold by another program is waited for.
    if (!app::USE_WAITING("KUPON2", {.alias = "KUPON2", .shared = true}, "ARHIVA KUPONA")) {
        osnovka::EC_K();
        // A hold by another computer gets the foreign-file box; any other refusal gets the network
        // notice.
        if (rt::last_error_kind() == rt::ErrorKind::Foreign)
            app::FOREIGN_FILE_BOX("KUPON2", "ARHIVA KUPONA");
        else
            osnovka::S_NET("ARHIVA KUPONA");
        return false;
    }
    kupon2_total = osnovka::GDE_TMP("TT");
    const bool written = write_group_table(kupon2_total);
    // The reason is read before DBCLOSEAREA, which could replace last_error.
    const std::string reason = written ? "" : rt::last_error();
    rt::DBCLOSEAREA();
    if (!written) {
        osnovka::EC_K();
        osnovka::C__GRESKA("Lista arhive kupona nije napravljena:;" + reason, "ARHIVA KUPONA");
        return false;
    }
    rt::UseOptions groups;
    groups.alias = "TOTALI";
    groups.shared = false;
    if (!rt::USE(kupon2_total, groups)) {
        osnovka::EC_K();
        osnovka::S_NET("LISTA ARHIVE KUPONA");
        return false;
    }
    osnovka::EC_K();
    return true;
}

} // namespace browsers::arhiva
