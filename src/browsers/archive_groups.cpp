#include "browsers/archive_groups.h"

#include "runtime/workarea.h"

namespace browsers::arhiva {

bool write_group_table(const std::string& file)
{
    if (!rt::INDEX_ON(kDateKey, "KUPON2D"))
        return false;
    const int date = rt::FIELDPOS("SMEND_");
    const int shift = rt::FIELDPOS("SMENA_");
    const int machine = rt::FIELDPOS("MAS_ID_");
    return rt::TOTAL_ON(
        [&] {
            return rt::Value(rt::DTOS(rt::as_date(rt::FIELDGET(date))) + "|"
                             + std::to_string(rt::as_number(rt::FIELDGET(shift))) + "|"
                             + rt::as_text(rt::FIELDGET(machine)));
        },
        file);
}

} // namespace browsers::arhiva
