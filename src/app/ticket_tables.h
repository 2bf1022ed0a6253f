#pragma once
// The ticket record shared by KUPON2.DBF (year archive), KUPON1.DBF (working list)
// and KUPON0.DBF (scratch copy of one kind), and their create-or-upgrade.
#include <array>
#include <string>

#include "runtime/structure.h"

namespace app {

// The 30 fields of the ticket record: their positions (0-based) in a record list and
// their names, in the record's order. KUPON_STRUCTURE takes its names from here, and a
// call that names a ticket field takes the name from here too: tf::name(tf::MAT_QTU_) is
// "MAT_QTU_" (a misspelt field does not compile); tf::MAT_QTU_ alone is the position.
namespace tf {
enum Field : int {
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

constexpr const char* name(Field f) { return NAME[f]; }

// Index keys over the ticket fields, as an NTX header stores them (byte for byte).
// A list of the archive in KUPON2S: shift number, shift start date, machine.
inline constexpr const char* KEY_SHIFT_DATE_MACHINE = "str(SMENA_)+DTOS(SMEND_)+MAS_ID_";
// The archive's date order (KUPON2D): shift start date, shift number, machine.
inline constexpr const char* KEY_DATE_SHIFT_MACHINE = "DTOS(SMEND_)+STR(SMENA_)+MAS_ID_";
// The tickets of a list by the list's UUID (KUPON2U).
inline constexpr const char* KEY_LIST_UUID = "UUIDSMENE_";
// A shift report's list: machine, then ticket number.
inline constexpr const char* KEY_MACHINE_NUMBER = "MAS_ID_+str(ZUVA_,3)";
// A work-order report's list: shift start date, shift number, machine, ticket number.
inline constexpr const char* KEY_DATE_SHIFT_MACHINE_NUMBER = "DTOS(SMEND_)+STR(SMENA_,1)+MAS_ID_+str(ZUVA_,3)";
} // namespace tf

// The 30 fields of the ticket record, in order.
rt::Structure KUPON_STRUCTURE();

// Creates the named ticket table or brings it to the ticket record; true. When that
// fails it shows the damaged-archive message and ends the program (QUIT_QUIT).
bool KUPON_DBF(const std::string& DBFajl, bool lPoruke = false);

} // namespace app
