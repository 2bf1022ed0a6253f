#pragma once
// The ticket record as a list of values by field position, for building and copying
// tickets between the archive, the working list and the scratch table.
#include <string>
#include <vector>

#include "runtime/value.h"

namespace shifts {

// Positions (0-based) of the 30 ticket fields in a record list.
namespace tf {
enum : int {
    ZNAK_, UUID_, ZUVA_, INIT_, FLAG_, MAS_ID_, MAS_BAR_, MAS_NAME_, MAT_ID_, MAT_BAR_,
    MAT_NAME_, MAT_QTU_, MAT_QTO_, MAT_QTI_, MAT_MER_, MAT_DATE_, MAT_TIME_, MAT_DATO_, MAT_TIMO_,
    PRO_NAL_, PRO_NALO_, SEF_ID_, SEF_SME_, SEF_NAME_, RAD_ID_, RAD_NIK_, RAD_NAME_, SMENA_,
    SMEND_, UUIDSMENE_, COUNT
};
}

using TicketRecord = std::vector<rt::Value>;

} // namespace shifts
