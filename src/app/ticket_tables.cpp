#include "app/ticket_tables.h"

#include "app/structure_update.h"

namespace app {

rt::Structure KUPON_STRUCTURE()
{
    // Type, length and decimals of each field, in the order of tf.
    struct Shape {
        char type;
        int len;
        int dec;
    };
    static constexpr std::array<Shape, tf::COUNT> kShapes = {{
        {'C', 1, 0},   {'C', 36, 0},  {'N', 7, 0},   // ZNAK_ UUID_ ZUVA_
        {'C', 1, 0},   {'L', 1, 0},   {'C', 10, 0},  // INIT_ FLAG_ MAS_ID_
        {'C', 25, 0},  {'C', 50, 0},  {'C', 5, 0},   // MAS_BAR_ MAS_NAME_ MAT_ID_
        {'C', 25, 0},  {'C', 50, 0},  {'N', 18, 2},  // MAT_BAR_ MAT_NAME_ MAT_QTU_
        {'N', 18, 2},  {'N', 18, 2},  {'C', 3, 0},   // MAT_QTO_ MAT_QTI_ MAT_MER_
        {'D', 8, 0},   {'C', 8, 0},   {'D', 8, 0},   // MAT_DATE_ MAT_TIME_ MAT_DATO_
        {'C', 8, 0},   {'C', 25, 0},  {'C', 30, 0},  // MAT_TIMO_ PRO_NAL_ PRO_NALO_
        {'C', 1, 0},   {'C', 25, 0},  {'C', 25, 0},  // SEF_ID_ SEF_SME_ SEF_NAME_
        {'C', 1, 0},   {'C', 25, 0},  {'C', 25, 0},  // RAD_ID_ RAD_NIK_ RAD_NAME_
        {'N', 1, 0},   {'D', 8, 0},   {'C', 36, 0},  // SMENA_ SMEND_ UUIDSMENE_
    }};
    rt::Structure s;
    for (int i = 0; i < tf::COUNT; ++i)
        s.push_back({tf::NAME[i], kShapes[i].type, kShapes[i].len, kShapes[i].dec});
    return s;
}

bool KUPON_DBF(const std::string& DBFajl, bool lPoruke)
{
    return TABLE_READY_OR_END(DBFajl, KUPON_STRUCTURE(), lPoruke,
        "OŠTEĆENA JE ARHIVA KUPONA;PONOVO STARTUJ PROGRAM", "OŠTEĆENA ARHIVA KUPONA");
}

} // namespace app
