#include "registers/workers/workers_table.h"

#include "app/structure_update.h"

namespace registers::radnici {

rt::Structure RADNICI_STRUCTURE()
{
    return {
        {"RBR_", 'N', 4, 0},       {"RBARCOD_", 'C', 13, 0},  {"RNAZIV_", 'C', 50, 0},
        {"RDATUM_", 'D', 8, 0},    {"ZUVA_", 'N', 7, 0},      {"UUID_", 'C', 36, 0},
        {"FLAG_", 'L', 1, 0},      {"ZNAK_", 'C', 1, 0},      {"O0_", 'C', 1, 0},
        {"G0_", 'C', 1, 0},        {"MASINA1_", 'C', 10, 0},  {"MASINA2_", 'C', 10, 0},
        {"MASINA3_", 'C', 10, 0},  {"MASINA4_", 'C', 10, 0},
    };
}

bool RADNICI_DBF(const std::string& /*DBFajl*/, bool lPoruke)
{
    return app::TABLE_READY_OR_END("RADNICI.DBF", RADNICI_STRUCTURE(), lPoruke,
        "OŠTEĆENA JE LISTA RADNIKA;PONOVO STARTUJ PROGRAM", "OŠTEĆENA LISTA RADNIKA");
}

} // namespace registers::radnici
