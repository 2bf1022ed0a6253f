/*
 * Table-driven checks of the time-text helpers: SECS turns "hh:mm:ss" text into seconds, TSTRING
 * turns seconds back into text within one day, ELAPTIME gives the time between two such texts, and
 * AMPM, DAYS and LENNUM are checked on single values.
 */
#include <gtest/gtest.h>

#include "app/time_texts.h"

namespace {

TEST(TimeTexts, SecsReadsEachPieceAsANumber)
{
    // Each piece is multiplied as read, with no range check: "25:70:00" gives 25*3600 + 70*60 =
    // 94200; the hours piece of "Č7:05:09" reads as 0, leaving 5*60 + 9 = 309.
    const struct { const char* text; long seconds; } cases[] = {
        {"00:00:00", 0},
        {"23:59:59", 86399},
        {"07:00", 25200},        // no seconds piece
        {"25:70:00", 94200},     // no range check
        {" 7:05:09", 25509},     // leading blank of a piece skipped
        {"ab:05:xx", 300},       // a piece without digits counts 0
        {"Č7:05:09", 309},       // pieces are counted in letters, not bytes
        {"", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(app::SECS(c.text), c.seconds) << c.text;
}

TEST(TimeTexts, TstringDropsWholeDaysAndFractions)
{
    // Whole days are dropped and fractions cut: 90061 is 86400 + 3661 and shows as 01:01:01, 59.9
    // as 00:00:59.
    const struct { double seconds; const char* text; } cases[] = {
        {0, "00:00:00"},
        {86400, "00:00:00"},
        {59.9, "00:00:59"},
        {90061, "01:01:01"},
        {86399, "23:59:59"},
        {-1, "23:59:59"},        // a negative number wraps into the day before
    };
    for (const auto& c : cases)
        EXPECT_EQ(app::TSTRING(c.seconds), c.text) << c.seconds;
}

TEST(TimeTexts, ElaptimeRunsOverMidnightWhenTheStopIsEarlier)
{
    // When the stop is earlier than the start a day is added: 23:00:00 to 07:00:00 gives 8 hours,
    // 23:59:59 to 00:00:00 one second.
    const struct { const char* start; const char* stop; const char* elapsed; } cases[] = {
        {"23:00:00", "07:00:00", "08:00:00"},
        {"07:00:00", "07:00:00", "00:00:00"},
        {"07:00:01", "15:00:00", "07:59:59"},
        {"23:59:59", "00:00:00", "00:00:01"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(app::ELAPTIME(c.start, c.stop), c.elapsed) << c.start << " " << c.stop;
}

TEST(TimeTexts, AmpmDaysAndLennum)
{
    EXPECT_EQ(app::AMPM("00:15:00"), "12:15:00 am");
    EXPECT_EQ(app::AMPM("12:00:00"), "12:00:00 pm");
    // Past noon the hour is reduced by 12 and padded with a blank, while hours before noon keep
    // their leading zero.
    EXPECT_EQ(app::AMPM("13:05:00"), " 1:05:00 pm");
    EXPECT_EQ(app::AMPM("09:30:00"), "09:30:00 am");
    // 172799 is one second short of two days of 86400 seconds, so only one whole day counts.
    EXPECT_EQ(app::DAYS(172799), 1);
    EXPECT_EQ(app::LENNUM(12345), 5u);
}

} // namespace
