// The table of ticket kinds: the five codes in the order of the kind buttons, and no kind
// for the shift's start and end records or any other text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shifts/ticket_kinds.h"

namespace {

using shifts::KindGroup;

TEST(TicketKinds, FiveKindsInButtonOrderAndNoKindForOtherTexts)
{
    std::vector<std::string> codes;
    for (const shifts::TicketKind& k : shifts::TICKET_KINDS)
        codes.push_back(k.code);
    EXPECT_EQ(codes, (std::vector<std::string>{"S", "M", "Z", "P", "G"}));

    const struct {
        const char* code;
        KindGroup group;
    } kinds[] = {{"S", KindGroup::Material}, {"M", KindGroup::Material}, {"Z", KindGroup::Downtime},
                 {"P", KindGroup::Product},  {"G", KindGroup::Product}};
    for (const auto& c : kinds) {
        const shifts::TicketKind* k = shifts::ticket_kind(c.code);
        ASSERT_NE(k, nullptr) << c.code;
        EXPECT_EQ(k->group, c.group) << c.code;
    }
    for (const char* other : {"B", "E", "", " ", "s", "S ", "SM"})
        EXPECT_EQ(shifts::ticket_kind(other), nullptr) << '"' << other << '"';
}

} // namespace
