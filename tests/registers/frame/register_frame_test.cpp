// The register frame on the articles' description: the opening, the checked deletion and
// the barcode key on a shared table.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/barcode_digits.h"
#include "registers/articles/articles_table.h"
#include "registers/frame/barcode_key.h"
#include "registers/frame/row_ops.h"
#include "registers/workers/workers_table.h"
#include "support/app_fixture.h"
#include "support/busy_budget.h"
#include "support/held_until_tried.h"

namespace {

using registers::articles::SP_ROBE_REGISTER;
namespace frame = registers::frame;

class RegisterFrame : public app_test::DataFolderTest {
protected:
    // Articles by code and name, in record order.
    void articles(const std::vector<std::pair<std::string, std::string>>& rows)
    {
        registers::articles::ARTIKLI_DBF();
        ASSERT_TRUE(rt::USE("SP_ROBE", {.alias = "FILL", .shared = false}));
        for (const auto& [code, name] : rows) {
            ASSERT_TRUE(rt::DBAPPEND());
            rt::FIELDPUT("ROBS_", code);
            rt::FIELDPUT("ROBN_", name);
        }
        rt::DBCLOSEAREA();
    }

    std::vector<std::string> codes_in_order(int order)
    {
        std::vector<std::string> out;
        rt::ORDSETFOCUS(order);
        for (rt::DBGOTOP(); !rt::EOF_(); rt::DBSKIP())
            out.push_back(rt::ALLTRIM(rt::as_text(rt::FIELDGET("ROBS_"))));
        return out;
    }
};

TEST_F(RegisterFrame, AMissingTableIsCreatedAndOpenedWithEmptyIndexes)
{
    EXPECT_TRUE(frame::START_SHARED(SP_ROBE_REGISTER()));
    EXPECT_EQ(rt::ALIAS(), "SIFARNIK1");
    EXPECT_EQ(rt::ORDNUMBER(), 1);
    EXPECT_EQ(rt::INDEXKEY(1), "ROBN_");
    EXPECT_EQ(rt::INDEXKEY(2), "ROBS_");
    EXPECT_EQ(rt::RECCOUNT(), 0u);
    EXPECT_TRUE(rt::FILE_EXISTS("SP_ROBEN.NTX"));
    EXPECT_TRUE(rt::FILE_EXISTS("SP_ROBES.NTX"));
    EXPECT_TRUE(script().boxes().empty());
}

TEST_F(RegisterFrame, StaleIndexesAreRebuiltAndDuplicatesKeptInBothOrders)
{
    articles({{"00002", "BETA"}, {"00001", "ALFA"}, {"00001", "ALFA"}});
    ASSERT_TRUE(rt::USE("SP_ROBE", {.alias = "OLD", .shared = false}));
    ASSERT_TRUE(rt::INDEX_ON("ROBS_", "SP_ROBEN"));   // a name index on the wrong key
    ASSERT_TRUE(rt::DBAPPEND());                      // and a row it never saw
    rt::FIELDPUT("ROBS_", std::string("00000"));
    rt::FIELDPUT("ROBN_", std::string("ŽUTI"));
    rt::DBCLOSEAREA();
    ASSERT_TRUE(frame::START_SHARED(SP_ROBE_REGISTER()));
    EXPECT_EQ(codes_in_order(1), (std::vector<std::string>{"00001", "00001", "00002", "00000"}));
    EXPECT_EQ(codes_in_order(2), (std::vector<std::string>{"00000", "00001", "00001", "00002"}));
}

// The register window holds its table shared: another program (here another area) uses it
// beside the window, shared or exclusive for a moment once the window is closed; a table
// another program holds exclusive is not opened.
TEST_F(RegisterFrame, TheRegisterIsOpenedSharedBesideOtherUsers)
{
    articles({{"00002", "BETA"}, {"00001", "ALFA"}});
    ASSERT_TRUE(frame::START_SHARED(SP_ROBE_REGISTER()));   // builds the folder's indexes
    rt::DBCLOSEAREA();
    ASSERT_TRUE(rt::USE("SP_ROBE", {.alias = "HELD", .shared = true}));
    ASSERT_TRUE(frame::START_SHARED(SP_ROBE_REGISTER()));
    EXPECT_EQ(rt::ALIAS(), "SIFARNIK1");
    EXPECT_EQ(codes_in_order(1), (std::vector<std::string>{"00001", "00002"}));
    // Another open of the table beside the window, with the folder's index.
    {
        rt::AreaKeeper keep;
        ASSERT_TRUE(rt::USE("SP_ROBE", {.alias = "OTHER", .shared = true}));
        EXPECT_TRUE(rt::SET_INDEX({"SP_ROBES"}));
        rt::DBCLOSEAREA();
    }
    // A row the window adds is in the folder's index for the others.
    rt::SELECT("SIFARNIK1");
    ASSERT_TRUE(frame::APPEND_ROW({{"ROBS_", std::string("00000")}, {"ROBN_", std::string("NULA")}}, "LISTA ARTIKALA"));
    rt::SELECT("HELD");
    ASSERT_TRUE(rt::SET_INDEX({"SP_ROBES"}));
    ASSERT_TRUE(rt::DBSEEK(std::string("00000")));
    EXPECT_EQ(rt::ALLTRIM(rt::as_text(rt::FIELDGET("ROBN_"))), "NULA");
    rt::DBCLOSEALL();
    EXPECT_TRUE(rt::USE("SP_ROBE", {.alias = "ALONE", .shared = false}));   // nobody holds it now
    rt::DBCLOSEALL();
    EXPECT_TRUE(script().boxes().empty());

    const test_support::BusyBudget budget("200");
    ASSERT_TRUE(rt::USE("SP_ROBE", {.alias = "HELD", .shared = false}));
    EXPECT_FALSE(frame::START_SHARED(SP_ROBE_REGISTER()));
    EXPECT_FALSE(rt::USED("SIFARNIK1"));
    ASSERT_EQ(script().boxes().size(), 1u);
    EXPECT_EQ(script().boxes()[0].kind, gui::BoxKind::TableNotAvailable);
    EXPECT_EQ(script().boxes()[0].lines[0], "LISTA ARTIKALA");
}

// Index files that do not fit the table while another program uses it are left as they are;
// the window orders its rows by index files of its own.
TEST_F(RegisterFrame, UnfitIndexesWhileTheTableIsUsedGiveTheWindowItsOwnOrder)
{
    articles({{"00002", "BETA"}, {"00001", "ALFA"}});
    ASSERT_TRUE(rt::USE("SP_ROBE", {.alias = "OLD", .shared = false}));
    ASSERT_TRUE(rt::INDEX_ON("ROBN_", "SP_ROBEN"));
    ASSERT_TRUE(rt::INDEX_ON("ROBS_", "SP_ROBES"));
    rt::DBCLEARINDEX();
    ASSERT_TRUE(rt::DBAPPEND());   // a row the indexes never saw
    rt::FIELDPUT("ROBS_", std::string("00000"));
    rt::FIELDPUT("ROBN_", std::string("ŽUTI"));
    rt::DBCLOSEAREA();
    const auto stamp = std::filesystem::last_write_time("SP_ROBES.NTX");
    ASSERT_TRUE(rt::USE("SP_ROBE", {.alias = "HELD", .shared = true}));
    ASSERT_TRUE(frame::START_SHARED(SP_ROBE_REGISTER()));
    EXPECT_EQ(codes_in_order(1), (std::vector<std::string>{"00001", "00002", "00000"}));
    EXPECT_EQ(codes_in_order(2), (std::vector<std::string>{"00000", "00001", "00002"}));
    EXPECT_EQ(std::filesystem::last_write_time("SP_ROBES.NTX"), stamp);
    EXPECT_TRUE(script().boxes().empty());
}

TEST_F(RegisterFrame, DeletionRemovesOnlyTheRowThatWasAskedAbout)
{
    articles({{"00001", "ALFA"}, {"00002", "BETA"}, {"00003", "GAMA"}, {"00004", "DELTA"}});
    const auto padded = [](const char* name) { return rt::PADR(name, 25); };
    // Record 2 now holds another article (the table was packed elsewhere meanwhile).
    EXPECT_FALSE(frame::DELETE_CHECKED(SP_ROBE_REGISTER(), 2, "00001", padded("ALFA")));
    EXPECT_FALSE(frame::DELETE_CHECKED(SP_ROBE_REGISTER(), 9, "00009", padded("OMEGA")));   // past the end
    EXPECT_EQ(app_test::read_rows("SP_ROBE").size(), 4u);
    EXPECT_TRUE(frame::DELETE_CHECKED(SP_ROBE_REGISTER(), 2, "00002", padded("BETA")));
    const auto rows = app_test::read_rows("SP_ROBE");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rt::as_text(rows[1][1]), "00003");
    const auto boxes = box_texts();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0], "BRIŠI|Stavka se u međuvremenu promenila:\n00001 " + padded("ALFA") + "\nNIJE OBRISANA");
    EXPECT_EQ(boxes[2], "|OBRISANO");

    // Another program uses the register for longer than a moment: the pack is not done, and it
    // is said.
    const test_support::BusyBudget budget("200");
    ASSERT_TRUE(rt::USE("SP_ROBE", {.alias = "HELD", .shared = true}));
    EXPECT_FALSE(frame::DELETE_CHECKED(SP_ROBE_REGISTER(), 1, "00001", padded("ALFA")));
    ASSERT_EQ(script().boxes().size(), 4u);
    EXPECT_EQ(script().boxes()[3].kind, gui::BoxKind::TableNotAvailable);
    EXPECT_EQ(script().boxes()[3].lines.at(0), "LISTA ARTIKALA");
    rt::DBCLOSEAREA();
    EXPECT_EQ(app_test::read_rows("SP_ROBE").size(), 3u);
}

// The pack of a deletion holds the register alone only for its moment: another program that
// had it open for a moment is waited for with the lock let go, and its boxes come after the
// lock is let go.
TEST_F(RegisterFrame, ADeletionWaitsForAMomentsHolderAndPacksAfterIt)
{
    articles({{"00001", "ALFA"}, {"00002", "BETA"}});
    const std::string padded = rt::PADR("ALFA", 25);
    {
        test_support::HeldUntilTried reader("SP_ROBE", true);
        ASSERT_TRUE(reader.holding());
        EXPECT_TRUE(frame::DELETE_CHECKED(SP_ROBE_REGISTER(), 1, "00001", padded));
    }
    const auto rows = app_test::read_rows("SP_ROBE");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rt::as_text(rows[0][1]), "00002");
    EXPECT_EQ(box_texts(), std::vector<std::string>{"|OBRISANO"});
}

TEST_F(RegisterFrame, ANumericCodeIsAskedAboutAndCheckedByItsValue)
{
    // The workers' code RBR_ is a number: the question and the changed-row box name its
    // digits, and a row holding another code is not removed.
    const frame::Register& workers = registers::workers::RADNICI_REGISTER();
    registers::workers::RADNICI_DBF();
    ASSERT_TRUE(rt::USE("RADNICI", {.alias = "FILL", .shared = false}));
    for (const auto& [code, name] : {std::pair{12.0, "PERA"}, std::pair{345.0, "MIKA"}}) {
        ASSERT_TRUE(rt::DBAPPEND());
        rt::FIELDPUT("RBR_", code);
        rt::FIELDPUT("RNAZIV_", std::string(name));
    }
    rt::DBCLOSEAREA();
    const std::string pera = rt::PADR("PERA", 50);

    EXPECT_FALSE(frame::DELETE_CHECKED(workers, 1, 13.0, pera));
    EXPECT_EQ(app_test::read_rows("RADNICI").size(), 2u);
    ASSERT_FALSE(box_texts().empty());
    EXPECT_EQ(box_texts().back(), "BRIŠI|Stavka se u međuvremenu promenila:\n13 " + pera + "\nNIJE OBRISANA");

    const auto reopen = [] { return rt::USE("RADNICI", {.alias = "SIFARNIK1"}); };
    ASSERT_TRUE(reopen());
    script().answer_yes("BRIŠI");
    EXPECT_TRUE(frame::BRISI_SLOG(workers, {}, reopen, frame::AfterDelete::FirstRow));
    script().verify();
    const auto boxes = box_texts();
    ASSERT_GE(boxes.size(), 2u);
    EXPECT_EQ(boxes[boxes.size() - 2], "BRIŠI|Briši stavku iz liste:\n12 " + pera + "\n");
    const auto rows = app_test::read_rows("RADNICI");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rt::as_number(rows[0][0]), 345);
    EXPECT_EQ(rt::as_number(rt::FIELDGET("SIFARNIK1", "RBR_")), 345);   // reopened on the first row
}

TEST_F(RegisterFrame, ADeletionWhoseReopenFailsReportsFalseWithTheRegisterClosed)
{
    articles({{"00001", "ALFA"}, {"00002", "BETA"}});
    ASSERT_TRUE(frame::START_SHARED(SP_ROBE_REGISTER()));
    rt::DBGOTOP();
    script().answer_yes("BRIŠI");
    EXPECT_FALSE(frame::BRISI_SLOG(SP_ROBE_REGISTER(), {}, [] { return false; }));
    EXPECT_FALSE(rt::USED("SIFARNIK1"));
    EXPECT_EQ(app_test::read_rows("SP_ROBE").size(), 1u);
    script().verify();
}

TEST_F(RegisterFrame, BarcodeKeyWritesTheGivenFieldUnlessTheRowIsLocked)
{
    app_test::make_table("MASHINE", app_test::parse_structure("MSIFRA_ C 5 0; MBARCOD_ C 13 0"),
                         {{std::string("53105"), std::string("1111111111111")},
                          {std::string("00007"), std::string("")}});
    ASSERT_TRUE(rt::USE("MASHINE", {.alias = "OTHER", .shared = true}));
    rt::DBGOTO(2);
    ASSERT_TRUE(rt::RLOCK());
    ASSERT_TRUE(rt::USE("MASHINE", {.alias = "SIFARNIK1", .shared = true}));
    rt::DBGOTO(1);
    frame::PROMENI_BARCOD("53105", "MBARCOD_", {});
    rt::DBGOTO(2);
    frame::PROMENI_BARCOD("00007", "MBARCOD_", {});   // held by the other area: nothing
    rt::DBGOTO(3);
    frame::PROMENI_BARCOD("", "MBARCOD_", {});        // end of the table: nothing
    rt::DBCLOSEALL();
    const auto rows = app_test::read_rows("MASHINE");
    EXPECT_EQ(rt::as_text(rows[0][1]), "0000000531054");
    EXPECT_EQ(rt::ALLTRIM(rt::as_text(rows[1][1])), "");
    EXPECT_TRUE(script().boxes().empty());
}

TEST_F(RegisterFrame, SearchSkipsRowsHiddenByTheFilter)
{
    articles({{"00053", "ALFA"}, {"05312", "BETA abc"}, {"53000", "GAMA ABC"}});
    ASSERT_TRUE(frame::START_SHARED(SP_ROBE_REGISTER()));
    rt::ORDSETFOCUS(2);
    EXPECT_TRUE(frame::find_containing("ROBS_", "53"));
    EXPECT_EQ(rt::ALLTRIM(rt::as_text(rt::FIELDGET("ROBS_"))), "00053");
    rt::DBSETFILTER([] { return rt::as_text(rt::FIELDGET("ROBS_")) != "00053"; });
    EXPECT_TRUE(frame::find_containing("ROBN_", "ABC"));
    EXPECT_EQ(rt::ALLTRIM(rt::as_text(rt::FIELDGET("ROBS_"))), "05312");
    EXPECT_FALSE(frame::find_containing("ROBN_", "ALFA"));
    EXPECT_TRUE(rt::EOF_());
    EXPECT_FALSE(frame::find_containing("ROBN_", ""));
}

} // namespace
