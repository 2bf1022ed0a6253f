#include "registers/downtime/downtime_table.h"

#include "app/structure_update.h"

namespace registers::zastoji {

rt::Structure ZASTOJI_STRUCTURE()
{
    return {
        {"ZBRINV_", 'C', 5, 0},    {"ZBARCOD_", 'C', 25, 0},  {"ZNAZIV_", 'C', 50, 0},
        {"ZDATUM_", 'D', 8, 0},    {"ZUVA_", 'N', 7, 0},      {"UUID_", 'C', 36, 0},
        {"FLAG_", 'L', 1, 0},      {"ZNAK_", 'C', 1, 0},
    };
}

bool ZASTOJI_DBF(const std::string& /*DBFajl*/, bool lPoruke)
{
    return app::TABLE_READY_OR_END("ZASTOJI.DBF", ZASTOJI_STRUCTURE(), lPoruke,
        "OŠTEĆENA JE LISTA ZASTOJA;PONOVO STARTUJ PROGRAM", "OŠTEĆENA LISTA ZASTOJA");
}

} // namespace registers::zastoji
