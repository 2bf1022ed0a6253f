#include "browsers/archive_groups.h"

#include "app/ticket_tables.h"
#include "platform/osnovka/messages.h"
#include "platform/osnovka/progress.h"
#include "platform/osnovka/temp.h"
#include "runtime/workarea.h"

namespace browsers::arhiva {

namespace tf = app::tf;

bool write_group_table(const std::string& file)
{
    if (!rt::INDEX_ON(kDateKey, "KUPON2D"))
        return false;
    const int date = rt::FIELDPOS(tf::name(tf::SMEND_));
    const int shift = rt::FIELDPOS(tf::name(tf::SMENA_));
    const int machine = rt::FIELDPOS(tf::name(tf::MAS_ID_));
    return rt::TOTAL_ON(
        [&] {
            return rt::Value(rt::DTOS(rt::as_date(rt::FIELDGET(date))) + "|"
                             + std::to_string(rt::as_number(rt::FIELDGET(shift))) + "|"
                             + rt::as_text(rt::FIELDGET(machine)));
        },
        file);
}

bool OPEN_GROUP_TABLE(std::string& kupon2_total)
{
    osnovka::EC_P();
    rt::UseOptions archive;
    archive.alias = "KUPON2";
    archive.shared = false;
    if (!rt::USE("KUPON2", archive)) {
        osnovka::EC_K();
        osnovka::S_NET("ARHIVA KUPONA");
        return false;
    }
    kupon2_total = osnovka::GDE_TMP("TT");
    const bool written = write_group_table(kupon2_total);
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
