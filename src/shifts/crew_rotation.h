#pragma once
// The four crew groups rotating over the three shifts on a four-day cycle counted from
// 1 January, from the group that works shift 1 on 1 January (the start group).
#include <array>
#include <string>
#include <utility>
#include <vector>

namespace shifts {

// {group of shift 1, shift 2, shift 3} on a day of cycle position krug (1 to 4) for
// start group "A" to "D"; three empty texts for any other start group.
std::array<std::string, 3> grupa_za_smene(const std::string& grupa_start, int krug);

// The cycle position (1 to 4) of the n-th day of the year (n from 1).
int krug_dana(int n);

// Pairs {start group, group of shift 1 on the current shift's date}.
using GroupPairs = std::vector<std::pair<std::string, std::string>>;

// The administrator's test: for the current shift's date (shift 1 only), which group
// works shift 1 with each start group; shown in an information box.
void GRUPA_START();

// The rotation from grupa_start on the current shift's date; appends the pair to aGRUPE;
// the group is "" when the current shift's date is not in the current year.
void GRUPA___START(const std::string& grupa_start, GroupPairs& aGRUPE);

// The administrator picks the start group and the working archive of the whole year is
// generated anew with it.
void PROMENA_GRUPA_PO_SMENAMA();

} // namespace shifts
