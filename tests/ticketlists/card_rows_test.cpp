// The card's section rows by ticket letter: material, product and operation rows for the
// five kinds and the shift's start and end, none for any other letter.
#include <gtest/gtest.h>

#include "ticketlists/card_rows.h"

namespace {

TEST(CardRows, SectionRowsFollowTheKindsGroup)
{
    using ticketlists::kind_section_rows;
    const auto same = [](std::span<const ticketlists::CardRow> a, std::span<const ticketlists::CardRow> b) {
        return a.data() == b.data() && a.size() == b.size();
    };
    for (const char* kind : {"S", "M"})
        EXPECT_TRUE(same(kind_section_rows(kind), ticketlists::kMaterialRows)) << kind;
    for (const char* kind : {"P", "G"})
        EXPECT_TRUE(same(kind_section_rows(kind), ticketlists::kProductRows)) << kind;
    for (const char* kind : {"Z", "B", "E"})
        EXPECT_TRUE(same(kind_section_rows(kind), ticketlists::kOperationRows)) << kind;
    for (const char* kind : {"", "X", "s", "SM"})
        EXPECT_TRUE(kind_section_rows(kind).empty()) << kind;
}

} // namespace
