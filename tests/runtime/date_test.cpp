/*
 * Checks the date runtime: CTOD turns day.month.year text into a Date or gives the empty date,
 * DTOC and DTOS write the display and eight-digit storage forms, and STOD reads the storage form
 * back. Arithmetic, year bounds and the part getters are checked across month ends and leap days,
 * with the empty date absorbing each operation. A clock put in through set_clock drives DATE and
 * TIME until reset_clock brings the real clock back.
 */
#include <gtest/gtest.h>

#include "runtime/date.h"

namespace {

// One CTOD input and the date it should give; a year of zero marks an input that must give the
// empty date, and month and day are then ignored.
struct CtodCase {
    const char* text;
    int y, m, d;   // 0 0 0: the empty date
};

void PrintTo(const CtodCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class CtodTest : public ::testing::TestWithParam<CtodCase> {};

TEST_P(CtodTest, ReadsOrGivesEmptyDate)
{
    const CtodCase& c = GetParam();
    const rt::Date d = rt::CTOD(c.text);
    // The empty date shows as the blank mask with its dots in DTOC and as eight spaces in DTOS.
    if (c.y == 0) {
        EXPECT_TRUE(d.empty());
        EXPECT_EQ(rt::DTOC(d), "  .  .    ");
        EXPECT_EQ(rt::DTOS(d), "        ");
    } else {
        ASSERT_FALSE(d.empty());
        EXPECT_EQ(d.year(), c.y);
        EXPECT_EQ(d.month(), c.m);
        EXPECT_EQ(d.day(), c.d);
    }
}

// Only the day.month.year form with a four-digit year is read, with one-digit parts and
// surrounding spaces allowed; impossible days, two-digit years, trailing text, the blank mask and
// the ISO form all give the empty date.
INSTANTIATE_TEST_SUITE_P(Texts, CtodTest, ::testing::Values(
    CtodCase{"14.12.2026", 2026, 12, 14},
    CtodCase{"1.3.2026", 2026, 3, 1},
    CtodCase{" 01.03.2026 ", 2026, 3, 1},
    CtodCase{"29.02.2024", 2024, 2, 29},     // leap year
    CtodCase{"29.02.2000", 2000, 2, 29},     // divisible by 400
    CtodCase{"29.02.2023", 0, 0, 0},
    CtodCase{"29.02.1900", 0, 0, 0},         // divisible by 100, not by 400
    CtodCase{"31.04.2026", 0, 0, 0},
    CtodCase{"00.01.2026", 0, 0, 0},
    CtodCase{"12.13.2026", 0, 0, 0},
    CtodCase{"01.01.26", 0, 0, 0},
    CtodCase{"31.12.2026x", 0, 0, 0},
    CtodCase{"  .  .    ", 0, 0, 0},
    CtodCase{"", 0, 0, 0},
    CtodCase{"abc", 0, 0, 0},
    CtodCase{"2026-12-14", 0, 0, 0}));

TEST(Date, DisplayAndStorageFormsRoundTrip)
{
    const rt::Date d = rt::Date::from_ymd(2026, 3, 1);
    EXPECT_EQ(rt::DTOC(d), "01.03.2026");
    EXPECT_EQ(rt::DTOC(rt::Date::from_ymd(5, 1, 9)), "09.01.0005");
    EXPECT_EQ(rt::DTOC(rt::Date::from_ymd(9999, 12, 31)), "31.12.9999");
    EXPECT_EQ(rt::DTOC(rt::Date()), "  .  .    ");
    EXPECT_EQ(rt::DTOS(d), "20260301");
    EXPECT_EQ(rt::STOD("20260301"), d);
    EXPECT_EQ(rt::CTOD(rt::DTOC(d)), d);
    EXPECT_TRUE(rt::STOD("        ").empty());
    EXPECT_TRUE(rt::STOD("20230229").empty());
    // STOD wants exactly eight digits, so seven characters or a letter among them give the empty
    // date, as does a day that does not exist.
    EXPECT_TRUE(rt::STOD("2026031").empty());
    EXPECT_TRUE(rt::STOD("2026x301").empty());
}

TEST(Date, ArithmeticCrossesMonthsAndLeapDays)
{
    const rt::Date feb28 = rt::Date::from_ymd(2024, 2, 28);
    EXPECT_EQ(feb28 + 1, rt::Date::from_ymd(2024, 2, 29));
    EXPECT_EQ(feb28 + 2, rt::Date::from_ymd(2024, 3, 1));
    EXPECT_EQ(rt::Date::from_ymd(2023, 2, 28) + 1, rt::Date::from_ymd(2023, 3, 1));
    EXPECT_EQ(rt::Date::from_ymd(2027, 1, 1) - 1, rt::Date::from_ymd(2026, 12, 31));
    EXPECT_EQ(rt::Date::from_ymd(2025, 1, 1) - rt::Date::from_ymd(2024, 1, 1), 366);
    // The Julian day number of 1 Jan 2000 is 2451545, and 29 Feb is 59 days later, giving 2451604.
    EXPECT_EQ(rt::Date::from_ymd(2000, 2, 29).jdn(), 2451604);
    // The empty date absorbs arithmetic: adding days keeps it empty, and a difference taken
    // against it is 0.
    EXPECT_TRUE((rt::Date() + 5).empty());
    EXPECT_EQ(rt::Date() - rt::Date::from_ymd(2024, 1, 1), 0);
    EXPECT_LT(rt::Date(), rt::Date::from_ymd(1, 1, 1));   // the empty date sorts first
    // Monday counts as 2, and the empty date gives 0.
    EXPECT_EQ(rt::Date::from_ymd(2026, 12, 14).dow(), 2);  // a Monday
    EXPECT_EQ(rt::Date().dow(), 0);
}

TEST(Date, FirstAndLastDayOfYear)
{
    const rt::Date d = rt::Date::from_ymd(2024, 7, 15);
    EXPECT_EQ(rt::BOY(d), rt::Date::from_ymd(2024, 1, 1));
    EXPECT_EQ(rt::EOY(d), rt::Date::from_ymd(2024, 12, 31));
    EXPECT_EQ(rt::YEAR(d), 2024);
    EXPECT_EQ(rt::MONTH(d), 7);
    EXPECT_EQ(rt::DAY(d), 15);
    EXPECT_TRUE(rt::BOY(rt::Date()).empty());
    EXPECT_TRUE(rt::EOY(rt::Date()).empty());
    EXPECT_EQ(rt::YEAR(rt::Date()), 0);
}

TEST(Clock, InjectedClockAndRestore)
{
    const rt::Date fixed = rt::Date::from_ymd(2026, 3, 1);
    // set_clock hands back the clock it replaced; with none put in before, its today function is
    // unset.
    rt::Clock previous = rt::set_clock({[&] { return fixed; }, [] { return std::string("23:00:01"); }});
    EXPECT_FALSE(previous.today);
    EXPECT_EQ(rt::DATE(), fixed);
    EXPECT_EQ(rt::TIME(), "23:00:01");
    // 23:00:01 gives 23 * 3600 + 1 = 82801 seconds since midnight.
    EXPECT_EQ(rt::SECONDS_NOW(), 23 * 3600 + 1);
    rt::reset_clock();
    EXPECT_NE(rt::DATE(), fixed);
    EXPECT_FALSE(rt::DATE().empty());
    const std::string now = rt::TIME();
    ASSERT_EQ(now.size(), 8u);
    EXPECT_EQ(now[2], ':');
    EXPECT_EQ(now[5], ':');
}

} // namespace
