// Shift windows of edited ticket times and the put-back or date move of a tested time.
#include "shifts/shift_time.h"
#include "shifts_fixture.h"

namespace shifts_test {
namespace {

// The verdict is SMENSKO_VREME's result. 0 means refused, 1 means inside the shift, and 2 means
// the after-midnight part of shift 3, as the cases show.
struct WindowCase {
    int shift;
    const char* time;
    int verdict;
};

// Each parameter runs in a fresh ShiftsTest, so the box count seen is that case's alone.
class ShiftWindowTest : public ShiftsTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(ShiftWindowTest, VerdictAtTheEdges)
{
    const WindowCase c = GetParam();
    // The shift and time are streamed so that a failure names its case.
    EXPECT_EQ(shifts::SMENSKO_VREME(c.shift, c.time), c.verdict) << c.shift << " " << c.time;
    // A refusal always shows exactly one error box; an accepted time none.
    EXPECT_EQ(titles(gui::BoxKind::Error).size(), c.verdict == 0 ? 1u : 0u);
}

// Shift 1 accepts 07:01:01 to 14:59:59, with both edges refused. Shift 3 gives 1 for 23:01:01 to
// 23:58:59 and 2 for 00:00:01 to 06:59:59, while 23:59:00 to 00:00:00 is refused. "02" passes as
// an hour alone, but "9:30" without the leading zero fails. Shifts 0 and 4 and times 25:00:00 and
// abc are refused.
INSTANTIATE_TEST_SUITE_P(Edges, ShiftWindowTest,
    ::testing::Values(
        WindowCase{1, "07:00:30", 0}, WindowCase{1, "07:01:00", 0}, WindowCase{1, "07:01:01", 1},
        WindowCase{1, "14:59:59", 1}, WindowCase{1, "15:00:00", 0}, WindowCase{1, "07:00:00", 0},
        WindowCase{2, "15:00:00", 0}, WindowCase{2, "15:01:00", 0}, WindowCase{2, "15:01:01", 1},
        WindowCase{2, "22:59:59", 1}, WindowCase{2, "23:00:00", 0},
        WindowCase{3, "23:01:00", 0}, WindowCase{3, "23:01:01", 1}, WindowCase{3, "23:58:59", 1},
        WindowCase{3, "23:59:00", 0}, WindowCase{3, "23:59:59", 0}, WindowCase{3, "00:00:00", 0},
        WindowCase{3, "00:00:01", 2}, WindowCase{3, "06:59:59", 2}, WindowCase{3, "07:00:00", 0},
        WindowCase{3, "12:00:00", 0}, WindowCase{3, "02", 2}, WindowCase{1, "9:30", 0},
        WindowCase{1, "09:30", 1}, WindowCase{0, "09:30:00", 0}, WindowCase{4, "09:30:00", 0},
        WindowCase{1, "25:00:00", 0}, WindowCase{1, "abc", 0}));

// For shift 3 the box title gains "2. " and the shift is given in Roman numerals. Shift 4 with
// "xx" reports the shift, not the format. A well-shaped but impossible "99:99" gets the format
// box.
TEST_F(ShiftsTest, RefusalBoxesNameTheTimeAndTheShift)
{
    shifts::SMENSKO_VREME(1, "07:00:30");
    shifts::SMENSKO_VREME(3, "07:00:00");
    shifts::SMENSKO_VREME(4, "xx");
    shifts::SMENSKO_VREME(2, "99:99");
    EXPECT_EQ(box_texts(), (std::vector<std::string>{
        "UPISATI ISPRAVNO VREME|07:00:30\nNEISPRAVNO VREME ZA I SMENU",
        "2. UPISATI ISPRAVNO VREME|07:00:00\nNEISPRAVNO VREME ZA III SMENU",
        "STOP|Smena mora biti\n1, 2 ili 3",
        "STOP|Vreme se mora upisati kao\nsat:min:sec 18:59:59\nsat:min 18:59\nsat 18",
    }));
}

// One scratch ticket as the ticket card has it current.
class TimeCheckTest : public ShiftsTest {
protected:
    // One blank KUPON0 record is opened exclusively as RAD1 and appended. It stays current for the
    // whole test, so the FIELDGET and FIELDPUT calls act on it.
    void SetUp() override
    {
        ShiftsTest::SetUp();
        rt::UseOptions opt;
        opt.alias = "RAD1";
        opt.shared = false;
        ASSERT_TRUE(rt::USE("KUPON0", opt));
        ASSERT_TRUE(rt::DBAPPEND());
    }
    void ticket(int shift, const char* smend, const char* start_date, const char* start, const char* end_date,
                const char* end)
    {
        rt::FIELDPUT("SMENA_", static_cast<double>(shift));
        rt::FIELDPUT("SMEND_", date(smend));
        rt::FIELDPUT("MAT_DATE_", date(start_date));
        rt::FIELDPUT("MAT_TIME_", std::string(start));
        rt::FIELDPUT("MAT_DATO_", date(end_date));
        rt::FIELDPUT("MAT_TIMO_", std::string(end));
        // The times are recorded only after all fields are set, so times_ holds this ticket's
        // values. A refused time is put back from there.
        shifts::SNIMANJE_VREMENA(list_, times_);
    }
    gui::GetList list_;
    shifts::RememberedTimes times_;
};

// In shift 3, a start of 01:30 dated on the shift date 10.03 moves to 11.03. Checking again
// unchanged leaves 11.03 rather than stepping to 12.03, and shows no box.
TEST_F(TimeCheckTest, AfterMidnightStartGetsTheDayAfterTheShiftDateOnce)
{
    ticket(3, "20250310", "20250310", "23:30:00", "20250311", "06:00:00");
    rt::FIELDPUT("MAT_TIME_", std::string("01:30:00"));
    shifts::KONTROLA_VREMENA("MAT_TIME_", 3, list_, times_);
    EXPECT_EQ(rt::as_date(rt::FIELDGET("MAT_DATE_")), date("20250311"));
    EXPECT_EQ(text(rt::FIELDGET("MAT_TIME_")), "01:30:00");
    // The field loses the focus again without a change: the date stays.
    shifts::KONTROLA_VREMENA("MAT_TIME_", 3, list_, times_);
    EXPECT_EQ(rt::as_date(rt::FIELDGET("MAT_DATE_")), date("20250311"));
    EXPECT_TRUE(script().boxes().empty());
}

// With shift date 31.12.2025, an end at 05:00 moves into the new year, 01.01.2026. The start date
// is untouched.
TEST_F(TimeCheckTest, AfterMidnightEndAcrossTheYearEnd)
{
    ticket(3, "20251231", "20251231", "23:30:00", "20251231", "23:40:00");
    rt::FIELDPUT("MAT_TIMO_", std::string("05:00:00"));
    shifts::KONTROLA_VREMENA("MAT_TIMO_", 3, list_, times_);
    EXPECT_EQ(rt::as_date(rt::FIELDGET("MAT_DATO_")), date("20260101"));
    EXPECT_EQ(rt::as_date(rt::FIELDGET("MAT_DATE_")), date("20251231"));
}

// The date a checked time leaves on its ticket: the shift date, or the day after it for
// the after-midnight part of shift 3, whatever date the ticket had before.
struct DateCase {
    int shift;
    const char* smend;
    const char* field;        // MAT_TIME_ or MAT_TIMO_
    const char* date_before;  // of the field's date
    const char* typed;
    const char* date_after;
};

// This inherits the open ticket record from TimeCheckTest, so each case edits one fresh record.
class TimeDateTest : public TimeCheckTest, public ::testing::WithParamInterface<DateCase> {};

TEST_P(TimeDateTest, DateFollowsTheShiftDate)
{
    const DateCase& c = GetParam();
    const bool start = std::string(c.field) == "MAT_TIME_";
    const char* other_date = "20250310";
    // Only the tested field's date varies. The other side keeps 10.03.2025 and its own time, which
    // is checked afterwards to show it is untouched.
    ticket(c.shift, c.smend, start ? c.date_before : other_date, "08:00:00", start ? other_date : c.date_before,
           "09:00:00");
    rt::FIELDPUT(c.field, std::string(c.typed));
    // The shift argument is 0, yet no box appears. The verdict therefore follows the ticket's
    // SMENA_, as the shift-zero test shows from the other side.
    shifts::KONTROLA_VREMENA(c.field, 0, list_, times_);
    const char* date_field = start ? "MAT_DATE_" : "MAT_DATO_";
    EXPECT_EQ(rt::as_date(rt::FIELDGET(date_field)), date(c.date_after)) << c.field << " " << c.typed;
    // The typed text is kept as typed, so "23:30" is not widened to seconds.
    EXPECT_EQ(trimmed(rt::FIELDGET(c.field)), c.typed);
    EXPECT_EQ(rt::as_date(rt::FIELDGET(start ? "MAT_DATO_" : "MAT_DATE_")), date(other_date));
    EXPECT_TRUE(script().boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(Dates, TimeDateTest,
    ::testing::Values(
        // A shift-3 ticket dated after midnight whose time goes back before midnight.
        DateCase{3, "20250310", "MAT_TIME_", "20250311", "23:30:00", "20250310"},
        DateCase{3, "20250310", "MAT_TIMO_", "20250311", "23:45:00", "20250310"},
        DateCase{3, "20251231", "MAT_TIME_", "20260101", "23:30", "20251231"},
        // After midnight: the day after the shift date, from either date.
        DateCase{3, "20250310", "MAT_TIME_", "20250310", "01:30:00", "20250311"},
        DateCase{3, "20250310", "MAT_TIMO_", "20250311", "06:00:00", "20250311"},
        // Shifts 1 and 2 lie on the shift date.
        DateCase{1, "20250310", "MAT_TIME_", "20250309", "08:30:00", "20250310"},
        DateCase{2, "20250310", "MAT_TIMO_", "20250311", "22:00:00", "20250310"},
        // Without a shift date the ticket's own date stays before midnight.
        DateCase{3, "", "MAT_TIME_", "20250311", "23:30:00", "20250311"}));

// Shift 1 refuses 16:00:00. The remembered 09:00:00 comes back, MAT_DATO_ keeps 10.03, and one
// error box appears.
TEST_F(TimeCheckTest, RefusedTimeIsPutBackAndTheDateKept)
{
    ticket(1, "20250310", "20250310", "08:00:00", "20250310", "09:00:00");
    rt::FIELDPUT("MAT_TIMO_", std::string("16:00:00"));
    shifts::KONTROLA_VREMENA("MAT_TIMO_", 1, list_, times_);
    EXPECT_EQ(text(rt::FIELDGET("MAT_TIMO_")), "09:00:00");
    EXPECT_EQ(rt::as_date(rt::FIELDGET("MAT_DATO_")), date("20250310"));
    EXPECT_EQ(titles(gui::BoxKind::Error), std::vector<std::string>{"UPISATI ISPRAVNO VREME"});
}

// The ticket says shift 0 while the argument says 1. The ticket wins, so the time is put back with
// the shift box.
TEST_F(TimeCheckTest, ShiftZeroPutsEveryTimeBack)
{
    ticket(0, "20250310", "20250310", "08:00:00", "20250310", "09:00:00");
    rt::FIELDPUT("MAT_TIME_", std::string("10:00:00"));
    shifts::KONTROLA_VREMENA("MAT_TIME_", 1, list_, times_);
    EXPECT_EQ(text(rt::FIELDGET("MAT_TIME_")), "08:00:00");
    EXPECT_EQ(box_texts(), std::vector<std::string>{"STOP|Smena mora biti\n1, 2 ili 3"});
}

// Only the exact upper-case time field names act. A lower-case name, a date field or a name
// without the trailing underscore leaves the field and the boxes alone.
TEST_F(TimeCheckTest, OtherFieldNamesDoNothing)
{
    ticket(1, "20250310", "20250310", "08:00:00", "20250310", "09:00:00");
    rt::FIELDPUT("MAT_TIME_", std::string("20:00:00"));
    for (const char* field : {"mat_time_", "MAT_DATE_", "MAT_TIME"})
        shifts::KONTROLA_VREMENA(field, 1, list_, times_);
    EXPECT_EQ(text(rt::FIELDGET("MAT_TIME_")), "20:00:00");
    EXPECT_TRUE(script().boxes().empty());
}

} // namespace
} // namespace shifts_test

namespace shifts_test {
namespace {

TEST_F(ShiftsTest, DevelopersCheckShowsTheVerdict)
{
    // The two answers stand for the typed shift 3 and time 01:00:00. verify() checks that the
    // script's expectations were met.
    script().answer_text("smena", "3").answer_text("time", "01:00:00");
    shifts::TEST_SMENSKO_VREME();
    script().verify();
    ASSERT_EQ(titles(gui::BoxKind::Stop).size(), 1u);
    // The single Stop box shows verdict 2, the after-midnight part of shift 3, matching the window
    // table.
    EXPECT_EQ(script().boxes().back().text(), "2");
}

} // namespace
} // namespace shifts_test
