/*
 * Checks that SMENA_DBF builds the shift table from the workers table RADNICI. The fixture writes
 * four workers into a fresh RADNICI under a clock fixed at 2026-12-14, and each test calls
 * SMENA_DBF and reads SMENA.DBF back by field position. A build holds only workers of the chosen
 * group, in record order, with the dates and times of the shift's two halves and one UUID shared
 * by all its rows. A build that cannot open RADNICI leaves the former table byte for byte.
 */
#include <gtest/gtest.h>

#include "app/shift_table.h"
#include "support/app_fixture.h"
#include "registers/workers/workers_table.h"
#include "runtime/files.h"
#include "runtime/text.h"

namespace {

using rt::as_text;
using rt::FIELDGET;

class ShiftTable : public app_test::DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        // Pins today to 2026-12-14, so the date a build takes by default can be compared with a
        // fixed value.
        rt::set_clock({[] { return rt::STOD("20261214"); }, {}});
        registers::workers::RADNICI_DBF();
        rt::UseOptions opt;
        opt.shared = false;
        ASSERT_TRUE(rt::USE("RADNICI", opt));
        // Group A goes to codes 23 and 1, in that record order. A build that sorted by code would
        // put Prvi A first and fail the order check below. The S status of code 23 shows that such
        // a worker is still taken.
        const struct { double code; const char* name; const char* status; const char* group; } w[] = {
            {5, "Peti B", "R", "B"}, {23, "Šef A", "S", "A"}, {1, "Prvi A", "R", "A"}, {7, "Sedmi C", "R", "C"},
        };
        for (const auto& x : w) {
            ASSERT_TRUE(rt::DBAPPEND());
            rt::FIELDPUT("RBR_", x.code);
            rt::FIELDPUT("RNAZIV_", std::string(x.name));
            // Fills RBARCOD_ C 13 with nine zeros and the code padded to four digits, so code 23
            // gives 000000000 followed by 0023, thirteen characters.
            rt::FIELDPUT("RBARCOD_", std::string("000000000") + rt::STRZERO(x.code, 4));
            rt::FIELDPUT("O0_", std::string(x.status));
            rt::FIELDPUT("G0_", std::string(x.group));
        }
        // Closes the exclusive area, so SMENA_DBF can open RADNICI itself.
        rt::DBCLOSEAREA();
    }
    void TearDown() override
    {
        rt::reset_clock();
        DataFolderTest::TearDown();
    }
};

TEST_F(ShiftTable, DefaultsAreShiftOneOfGroupAToday)
{
    ASSERT_TRUE(app::SMENA_DBF());
    EXPECT_EQ(app_test::structure_of("SMENA.DBF"),
              app_test::parse_structure(
                  "SBR_ N 1 0; SD1START_ D 8 0; SD1END_ D 8 0; ST1START_ C 10 0; ST1END_ C 10 0;"
                  "SD2START_ D 8 0; SD2END_ D 8 0; ST2START_ C 10 0; ST2END_ C 10 0; ZUVA_ N 7 0;"
                  "UUID_ C 36 0; FLAG_ L 1 0; ZNAK_ C 1 0; RNAZIV_ C 50 0; RBARCOD_ C 13 0; RBR_ N 4 0;"
                  "O0_ C 1 0; G0_ C 1 0"));
    // Fields are read by their position in the structure above: 13 is RNAZIV_, 10 is UUID_ and 17
    // is G0_.
    const auto rows = app_test::read_rows("SMENA.DBF");
    ASSERT_EQ(rows.size(), 2u);   // the two workers of group A, in record order
    EXPECT_EQ(rt::TRIM(as_text(rows[0][13])), "Šef A");
    EXPECT_EQ(rt::TRIM(as_text(rows[1][13])), "Prvi A");
    for (const auto& r : rows) {
        EXPECT_EQ(rt::as_number(r[0]), 1.0);
        EXPECT_EQ(rt::as_date(r[1]), rt::STOD("20261214"));
        EXPECT_EQ(as_text(r[3]), "07:00:01  ");
        EXPECT_EQ(as_text(r[8]), "15:00:00  ");
        // Every row of one build carries the UUID of the first row.
        EXPECT_EQ(as_text(r[10]), as_text(rows[0][10]));
        EXPECT_EQ(rt::LEN(rt::TRIM(as_text(r[10]))), 36u);
        EXPECT_EQ(as_text(r[17]), "A");
    }
}

TEST_F(ShiftTable, ShiftThreeRunsOverMidnight)
{
    // Shift 3 on the last day of the year: its second half falls on the next day, so its dates
    // roll over into 2027.
    ASSERT_TRUE(app::SMENA_DBF(3, std::string("B"), rt::STOD("20261231")));
    const auto rows = app_test::read_rows("SMENA.DBF");
    ASSERT_EQ(rows.size(), 1u);
    const auto& r = rows[0];
    EXPECT_EQ(rt::as_date(r[1]), rt::STOD("20261231"));
    EXPECT_EQ(rt::as_date(r[2]), rt::STOD("20261231"));
    EXPECT_EQ(rt::TRIM(as_text(r[3])), "23:00:01");
    EXPECT_EQ(rt::TRIM(as_text(r[4])), "24:00:00");
    EXPECT_EQ(rt::as_date(r[5]), rt::STOD("20270101"));
    EXPECT_EQ(rt::as_date(r[6]), rt::STOD("20270101"));
    EXPECT_EQ(rt::TRIM(as_text(r[7])), "00:00:01");
    EXPECT_EQ(rt::TRIM(as_text(r[8])), "07:00:00");
}

TEST_F(ShiftTable, EachBuildReplacesTheTableWithANewUuid)
{
    ASSERT_TRUE(app::SMENA_DBF(2, std::string("A")));
    const std::string first = as_text(app_test::read_rows("SMENA.DBF")[0][10]);
    // A group with no workers still replaces the table, leaving it empty instead of keeping the
    // group A rows.
    ASSERT_TRUE(app::SMENA_DBF(2, std::string("D")));   // nobody in group D
    EXPECT_TRUE(app_test::read_rows("SMENA.DBF").empty());
    ASSERT_TRUE(app::SMENA_DBF(2, std::string("A")));
    const auto rows = app_test::read_rows("SMENA.DBF");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_NE(as_text(rows[0][10]), first);
    // SMENA.OLD and SMENA.NEW are the swap's names, and neither remains once a build has ended.
    EXPECT_FALSE(rt::FILE_EXISTS("SMENA.OLD"));
    EXPECT_FALSE(rt::FILE_EXISTS("SMENA.NEW"));
}

TEST_F(ShiftTable, ARefusedWorkersTableLeavesTheOldShift)
{
    ASSERT_TRUE(app::SMENA_DBF(2, std::string("A")));
    const std::string before = rt::MEMOREAD("SMENA.DBF");
    rt::UseOptions held;
    held.alias = "HELD";
    held.shared = false;
    // Holding RADNICI exclusively under another alias leaves the build unable to open it.
    ASSERT_TRUE(rt::USE("RADNICI", held));
    EXPECT_FALSE(app::SMENA_DBF(1, std::string("B")));
    // Releases the held table before the file is compared.
    rt::DBCLOSEALL();
    EXPECT_EQ(rt::MEMOREAD("SMENA.DBF"), before);
    ASSERT_FALSE(script().boxes().empty());
    EXPECT_EQ(script().boxes().back().kind, gui::BoxKind::TableNotAvailable);
    EXPECT_EQ(script().boxes().back().lines.at(0), "LISTA PROIZVODNIH RADNIKA");
}

} // namespace
