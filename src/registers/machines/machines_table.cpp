#include "registers/machines/machines_table.h"

#include "app/crew_slots.h"
#include "registers/machines/machines_ops.h"

namespace registers::machines {

rt::Structure MASHINE_STRUCTURE()
{
    rt::Structure s = {
        {"MBRINV_", 'C', 5, 0},  {"MBARCOD_", 'C', 13, 0}, {"MNAZIV_", 'C', 50, 0},
        {"MDATUM_", 'D', 8, 0},  {"ZUVA_", 'N', 7, 0},     {"UUID_", 'C', 36, 0},
        {"FLAG_", 'L', 1, 0},    {"ZNAK_", 'C', 1, 0},     {"OZNAKA_", 'C', 10, 0},
        {"REBROJ_", 'N', 1, 0},
    };
    for (int n = 1; n <= 8; ++n) {
        const app::CrewSlotFields f = app::crew_slot_fields(n);
        s.push_back({f.name, 'C', 50, 0});
        s.push_back({f.barcode, 'C', 13, 0});
        s.push_back({f.status, 'C', 1, 0});
        s.push_back({f.group, 'C', 1, 0});
    }
    s.push_back({"NALOGO_", 'C', 30, 0});
    s.push_back({"NALOGB_", 'C', 13, 0});
    return s;
}

bool MASHINE_DBF(const std::string& /*DBFajl*/, bool lPoruke)
{
    return frame::STRUCTURE_READY(MASHINE_REGISTER(), lPoruke);
}

} // namespace registers::machines
