#pragma once
// The ticket record shared by KUPON2.DBF (year archive), KUPON1.DBF (working list)
// and KUPON0.DBF (scratch copy of one kind), and their create-or-upgrade.
#include <array>
#include <string>

#include "runtime/structure.h"

namespace app {

// The 30 fields of the ticket record: their positions (0-based) in a record list and
// their names, in the record's order. KUPON_STRUCTURE takes its names from here, so a
// ticket field is named through tf (tf::NAME[tf::UUID_] is "UUID_").
namespace tf {
enum : int {
    ZNAK_, UUID_, ZUVA_, INIT_, FLAG_, MAS_ID_, MAS_BAR_, MAS_NAME_, MAT_ID_, MAT_BAR_,
    MAT_NAME_, MAT_QTU_, MAT_QTO_, MAT_QTI_, MAT_MER_, MAT_DATE_, MAT_TIME_, MAT_DATO_, MAT_TIMO_,
    PRO_NAL_, PRO_NALO_, SEF_ID_, SEF_SME_, SEF_NAME_, RAD_ID_, RAD_NIK_, RAD_NAME_, SMENA_,
    SMEND_, UUIDSMENE_, COUNT
};
inline constexpr std::array<const char*, COUNT> NAME = {
    "ZNAK_", "UUID_", "ZUVA_", "INIT_", "FLAG_", "MAS_ID_", "MAS_BAR_", "MAS_NAME_", "MAT_ID_", "MAT_BAR_",
    "MAT_NAME_", "MAT_QTU_", "MAT_QTO_", "MAT_QTI_", "MAT_MER_", "MAT_DATE_", "MAT_TIME_", "MAT_DATO_", "MAT_TIMO_",
    "PRO_NAL_", "PRO_NALO_", "SEF_ID_", "SEF_SME_", "SEF_NAME_", "RAD_ID_", "RAD_NIK_", "RAD_NAME_", "SMENA_",
    "SMEND_", "UUIDSMENE_",
};
} // namespace tf

// The 30 fields of the ticket record, in order.
rt::Structure KUPON_STRUCTURE();

// Creates the named ticket table or brings it to the ticket record; true. When that
// fails it shows the damaged-archive message and ends the program (QUIT_QUIT).
bool KUPON_DBF(const std::string& DBFajl, bool lPoruke = false);

} // namespace app
