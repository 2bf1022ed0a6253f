#pragma once
// Table structure lists: ordered {name, type, length, decimals}.
#include <string>
#include <vector>

namespace rt {

struct FieldDef {
    std::string name;   // upper case, at most 10 characters
    char type = 'C';    // 'C', 'N', 'D', 'L'; foreign types are carried raw
    int len = 0;
    int dec = 0;
    bool operator==(const FieldDef&) const = default;
};

using Structure = std::vector<FieldDef>;

} // namespace rt
