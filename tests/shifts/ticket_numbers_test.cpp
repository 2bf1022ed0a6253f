// The numbers of a ticket that follow from its other fields: the spent quantity of a
// material ticket and the minutes of a downtime.
#include <gtest/gtest.h>

#include <string>

#include "shifts/ticket_numbers.h"

namespace {

namespace tf = shifts::tf;

TEST(TicketNumbers, DowntimeMinutes)
{
    struct Case {
        const char* start;
        const char* end;
        double minutes;
    };
    const Case cases[] = {{"07:30:00", "08:15:29", 45}, {"07:30:00", "08:15:30", 46}, {"23:40:00", "00:20:00", 40},
                          {"07:30:00", "07:30:00", 0},  {"07:30:00", "        ", 990}, {"        ", "08:00:00", 480},
                          {"        ", "        ", 0},  {"07:30:00", "07:29:45", 1440}};
    for (const Case& c : cases)
        EXPECT_EQ(shifts::downtime_minutes(c.start, c.end), c.minutes) << c.start << " " << c.end;
}

// A ticket as copied from another: its own quantities, times and the copied ticket's
// spent quantity.
shifts::TicketRecord ticket(const char* kind, double qtu, double qto, double qti, const char* start, const char* end)
{
    shifts::TicketRecord r(tf::COUNT, rt::Value{std::string()});
    r[tf::ZNAK_] = std::string(kind);
    r[tf::MAT_QTU_] = qtu;
    r[tf::MAT_QTO_] = qto;
    r[tf::MAT_QTI_] = qti;
    r[tf::MAT_MER_] = std::string("TNE");
    r[tf::MAT_TIME_] = std::string(start);
    r[tf::MAT_TIMO_] = std::string(end);
    return r;
}

TEST(TicketNumbers, SpentQuantityAndDowntimeMinutesFollowTheOtherFields)
{
    struct Case {
        const char* kind;
        double qtu, qto, qti;
        const char *start, *end;
        double want_qtu, want_qti;
        bool changed;
    };
    const Case cases[] = {
        {"S", 12.5, 2, 4, "07:01:01", "07:01:01", 12.5, 10.5, true},        // the copied ticket's 4.00 replaced
        {"M", 12, 2, 10, "07:40:01", "07:41:01", 12, 10, false},           // already right: nothing written
        {"S", 3.95, 0.05, 0, "", "", 3.95, 3.9, true},                     // two decimals, not 3.9000000000000004
        {"M", 2, 3.5, 0, "", "", 2, -1.5, true},                           // more left than received: shown as it is
        {"Z", 0, 0, 0, "10:45:00", "11:30:00", 45, 0, true},               // the minutes into MAT_QTU_
        {"Z", 99, 7, 7, "23:40:00", "00:20:00", 40, 7, true},              // over midnight; MAT_QTO_/MAT_QTI_ kept
        {"P", 3.95, 0.05, 1, "14:00:00", "14:59:00", 3.95, 1, false},      // products carry no spent quantity
        {"G", 5, 0, 0, "14:00:00", "14:59:00", 5, 0, false},
        {"B", 0, 0, 0, "07:00:01", "15:00:00", 0, 0, false},               // start and end records untouched
        {"E", 0, 0, 0, "07:00:01", "15:00:00", 0, 0, false},
    };
    for (const Case& c : cases) {
        shifts::TicketRecord r = ticket(c.kind, c.qtu, c.qto, c.qti, c.start, c.end);
        EXPECT_EQ(shifts::derive_ticket_numbers(r), c.changed) << c.kind << " " << c.qtu;
        EXPECT_DOUBLE_EQ(rt::as_number(r[tf::MAT_QTU_]), c.want_qtu) << c.kind;
        EXPECT_DOUBLE_EQ(rt::as_number(r[tf::MAT_QTO_]), c.qto) << c.kind;
        EXPECT_EQ(rt::as_number(r[tf::MAT_QTI_]), c.want_qti) << c.kind << " " << c.qtu;
        EXPECT_EQ(rt::as_text(r[tf::MAT_MER_]), "TNE") << c.kind;   // the unit is not the rule's
    }
    // A record that is no ticket (too few fields) is left alone.
    shifts::TicketRecord short_record{rt::Value{std::string("S")}};
    EXPECT_FALSE(shifts::derive_ticket_numbers(short_record));
}

} // namespace
