/*
 * Checks that KUPON_DBF gives each ticket table the record described by kTicket. It creates
 * missing tables and rebuilds a table with an older record, keeping its rows and leaving a
 * KUPON1.XXX copy. It ends the program with a box that depends on whether the table is damaged or
 * held by an exclusive open. Each test runs in the data folder DataFolderTest prepares and checks
 * the boxes recorded by the fixture's script.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "support/app_fixture.h"
#include "app/ticket_tables.h"

namespace {

class TicketTables : public app_test::DataFolderTest {};

// One semicolon-separated entry per field, read by parse_structure; the first test counts 30 of
// them, and MAT_QTU_ is the twelfth, index 11.
const char* const kTicket =
    "ZNAK_ C 1 0; UUID_ C 36 0; ZUVA_ N 7 0; INIT_ C 1 0; FLAG_ L 1 0; MAS_ID_ C 10 0; MAS_BAR_ C 25 0;"
    "MAS_NAME_ C 50 0; MAT_ID_ C 5 0; MAT_BAR_ C 25 0; MAT_NAME_ C 50 0; MAT_QTU_ N 18 2; MAT_QTO_ N 18 2;"
    "MAT_QTI_ N 18 2; MAT_MER_ C 3 0; MAT_DATE_ D 8 0; MAT_TIME_ C 8 0; MAT_DATO_ D 8 0; MAT_TIMO_ C 8 0;"
    "PRO_NAL_ C 25 0; PRO_NALO_ C 30 0; SEF_ID_ C 1 0; SEF_SME_ C 25 0; SEF_NAME_ C 25 0; RAD_ID_ C 1 0;"
    "RAD_NIK_ C 25 0; RAD_NAME_ C 25 0; SMENA_ N 1 0; SMEND_ D 8 0; UUIDSMENE_ C 36 0";

TEST_F(TicketTables, TheThreeTablesAreCreatedWithTheTicketRecord)
{
    // The selected work area before the calls; after the loop it must be the same, so KUPON_DBF
    // restores whatever area it switches to.
    const int caller = rt::SELECT();
    for (const char* file : {"KUPON2.DBF", "KUPON1.DBF", "KUPON0.DBF"}) {
        SCOPED_TRACE(file);
        EXPECT_TRUE(app::KUPON_DBF(file, true));
        EXPECT_EQ(app_test::structure_of(file), app_test::parse_structure(kTicket));
        // Each creation records its own box, so the last box names the file just made.
        EXPECT_EQ(box_texts().back(), std::string("|Create: ") + file);
    }
    EXPECT_EQ(rt::SELECT(), caller);
    EXPECT_EQ(app_test::parse_structure(kTicket).size(), 30u);
}

TEST_F(TicketTables, AnOlderTicketTableIsRebuiltKeepingItsTickets)
{
    // An older record of three fields, MAT_QTU_ narrower than the 18 in kTicket; its one row must
    // survive the rebuild.
    app_test::make_table("KUPON1.DBF", app_test::parse_structure("ZNAK_ C 1 0; UUID_ C 36 0; MAT_QTU_ N 12 2"),
                         {{std::string("S"), std::string("U-1"), 12.5}});
    EXPECT_TRUE(app::KUPON_DBF("KUPON1.DBF", true));
    const auto rows = app_test::read_rows("KUPON1.DBF");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rt::as_text(rows[0][0]), "S");
    // TRIM because the stored text comes back padded to the field's width.
    EXPECT_EQ(rt::TRIM(rt::as_text(rows[0][1])), "U-1");
    // After the rebuild MAT_QTU_ sits at index 11, its place in kTicket, and keeps the value 12.5.
    EXPECT_EQ(rt::as_number(rows[0][11]), 12.5);
    EXPECT_TRUE(rt::FILE_EXISTS("KUPON1.XXX"));
    EXPECT_EQ(box_texts().back(), "OK|Promenjena struktura za: KUPON1.DBF");
}

// A damaged ticket table is named as the damaged archive; one held by another program is
// only said to be unavailable (it is not damaged). Either ends the program.
TEST_F(TicketTables, ADamagedTableNamesTheArchiveAndABusyOneIsOnlyUnavailable)
{
    // Text that is no table at all, so the structure check cannot read it.
    std::ofstream("KUPON0.DBF") << "not a table";
    EXPECT_TRUE(app_test::quits([] { app::KUPON_DBF("KUPON0.DBF", true); }));
    EXPECT_EQ(box_texts().back(), "OŠTEĆENA ARHIVA KUPONA|OŠTEĆENA JE ARHIVA KUPONA\nPONOVO STARTUJ PROGRAM");

    app_test::make_table("KUPON1.DBF", app_test::parse_structure("ZNAK_ C 1 0"));
    // Held by an exclusive open under the alias HELD, so KUPON_DBF cannot open it for its check.
    rt::UseOptions held;
    held.alias = "HELD";
    held.shared = false;
    ASSERT_TRUE(rt::USE("KUPON1", held));
    // Counting boxes before the call shows that exactly one box is added for the held table.
    const std::size_t before = script().boxes().size();
    EXPECT_TRUE(app_test::quits([] { app::KUPON_DBF("KUPON1.DBF", true); }));
    ASSERT_EQ(script().boxes().size(), before + 1);
    EXPECT_EQ(script().boxes().back().kind, gui::BoxKind::TableNotAvailable);
    EXPECT_EQ(script().boxes().back().lines.at(0), "Neuspela kontrola strukture za: KUPON1.DBF");
}

} // namespace
