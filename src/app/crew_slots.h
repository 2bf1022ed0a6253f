#pragma once
// The eight crew slots of a MASHINE.DBF row: slots 1-2 belong to group "A", 3-4 to
// "B", 5-6 to "C", 7-8 to "D"; the odd slot holds the machine operator, the even slot
// the shift chief.
#include <string>

namespace app {

struct CrewSlotFields {
    std::string name;      // Rn_  C50
    std::string barcode;   // Sn_  C13
    std::string status;    // On_  C1
    std::string group;     // Gn_  C1
};

inline CrewSlotFields crew_slot_fields(int n)
{
    const std::string d = std::to_string(n);
    return {"R" + d + "_", "S" + d + "_", "O" + d + "_", "G" + d + "_"};
}

// The operator slot of a group letter "A" to "D" (its chief slot is the next one);
// 0 for any other text.
inline int operator_slot_of_group(const std::string& group)
{
    if (group == "A") return 1;
    if (group == "B") return 3;
    if (group == "C") return 5;
    if (group == "D") return 7;
    return 0;
}

} // namespace app
