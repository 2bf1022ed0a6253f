#include "app/ticket_tables.h"

#include "app/structure_update.h"

namespace app {

rt::Structure KUPON_STRUCTURE()
{
    return {
        {"ZNAK_", 'C', 1, 0},       {"UUID_", 'C', 36, 0},      {"ZUVA_", 'N', 7, 0},
        {"INIT_", 'C', 1, 0},       {"FLAG_", 'L', 1, 0},       {"MAS_ID_", 'C', 10, 0},
        {"MAS_BAR_", 'C', 25, 0},   {"MAS_NAME_", 'C', 50, 0},  {"MAT_ID_", 'C', 5, 0},
        {"MAT_BAR_", 'C', 25, 0},   {"MAT_NAME_", 'C', 50, 0},  {"MAT_QTU_", 'N', 18, 2},
        {"MAT_QTO_", 'N', 18, 2},   {"MAT_QTI_", 'N', 18, 2},   {"MAT_MER_", 'C', 3, 0},
        {"MAT_DATE_", 'D', 8, 0},   {"MAT_TIME_", 'C', 8, 0},   {"MAT_DATO_", 'D', 8, 0},
        {"MAT_TIMO_", 'C', 8, 0},   {"PRO_NAL_", 'C', 25, 0},   {"PRO_NALO_", 'C', 30, 0},
        {"SEF_ID_", 'C', 1, 0},     {"SEF_SME_", 'C', 25, 0},   {"SEF_NAME_", 'C', 25, 0},
        {"RAD_ID_", 'C', 1, 0},     {"RAD_NIK_", 'C', 25, 0},   {"RAD_NAME_", 'C', 25, 0},
        {"SMENA_", 'N', 1, 0},      {"SMEND_", 'D', 8, 0},      {"UUIDSMENE_", 'C', 36, 0},
    };
}

bool KUPON_DBF(const std::string& DBFajl, bool lPoruke)
{
    return TABLE_READY_OR_END(DBFajl, KUPON_STRUCTURE(), lPoruke,
        "OŠTEĆENA JE ARHIVA KUPONA;PONOVO STARTUJ PROGRAM", "OŠTEĆENA ARHIVA KUPONA");
}

} // namespace app
