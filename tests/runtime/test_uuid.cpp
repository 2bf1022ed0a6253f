/*
 * Draws 1000 identifiers and checks each has the 8-4-4-4-12 shape of upper-case hex digits, the
 * version digit 4 at position 14, a variant digit of 8, 9, A or B at position 19, and that no two
 * repeat.
 */
#include <gtest/gtest.h>

#include <set>

#include "runtime/uuid.h"

namespace {

TEST(Uuid, RandomVersion4UpperCase)
{
    std::set<std::string> seen;
    for (int i = 0; i < 1000; ++i) {
        const std::string u = rt::NEW_UUID();
        ASSERT_EQ(u.size(), 36u);
        for (std::size_t k = 0; k < u.size(); ++k) {
            if (k == 8 || k == 13 || k == 18 || k == 23)
                ASSERT_EQ(u[k], '-') << u;
            else
                ASSERT_TRUE((u[k] >= '0' && u[k] <= '9') || (u[k] >= 'A' && u[k] <= 'F')) << u;
        }
        EXPECT_EQ(u[14], '4') << u;
        EXPECT_NE(std::string("89AB").find(u[19]), std::string::npos) << u;
        seen.insert(u);
    }
    EXPECT_EQ(seen.size(), 1000u);
}

} // namespace
