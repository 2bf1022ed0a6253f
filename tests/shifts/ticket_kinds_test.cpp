// The table of ticket kinds: the five codes in the order of the kind buttons, and no kind
// for the shift's start and end records or any other text; a screen's list of captions
// read by a kind's code.
#include <gtest/gtest.h>

#include <array>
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
        EXPECT_EQ(shifts::kind_group(c.code), c.group) << c.code;
    }
    for (const char* other : {"B", "E", "", " ", "s", "S ", "SM"}) {
        EXPECT_EQ(shifts::ticket_kind(other), nullptr) << '"' << other << '"';
        EXPECT_EQ(shifts::kind_group(other), std::nullopt) << '"' << other << '"';
    }
}

TEST(TicketKinds, AListPerKindGivesEachKindItsOwnEntry)
{
    const shifts::PerKind<std::string> captions =
        std::to_array<std::string>({"sirovine", "potrošni", "zastoj", "poluproizvod", "proizvod"});
    const struct {
        const char* code;
        const char* caption;
    } cases[] = {{"S", "sirovine"}, {"M", "potrošni"}, {"Z", "zastoj"}, {"P", "poluproizvod"}, {"G", "proizvod"}};
    for (const auto& c : cases) {
        const std::string* caption = shifts::of_kind(captions, c.code);
        ASSERT_NE(caption, nullptr) << c.code;
        EXPECT_EQ(*caption, c.caption) << c.code;
    }
    for (const char* other : {"B", "E", "", "S "})
        EXPECT_EQ(shifts::of_kind(captions, other), nullptr) << '"' << other << '"';
}

} // namespace
