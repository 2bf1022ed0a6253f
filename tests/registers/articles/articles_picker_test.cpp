// The article picker of the ticket card: what it writes into the ticket.
#include <gtest/gtest.h>

#include "app/barcode_digits.h"
#include "registers/articles/articles_fixture.h"
#include "platform/gui/keys.h"
#include "registers/articles/articles_picker.h"
#include "support/busy_budget.h"

namespace {

// Demo articles plus a scratch KUPON0 ticket table kept open as RAD1 on its second record, so the
// first ticket serves as a control that every pick must leave untouched.
class ArticlePicker : public articles_test::DemoArticles {
protected:
    void SetUp() override
    {
        DemoArticles::SetUp();
        // A scratch ticket table with two tickets; the second one is current.
        app_test::make_table("KUPON0", app_test::parse_structure(
                                           "ZNAK_ C 1 0; MAT_ID_ C 5 0; MAT_BAR_ C 25 0; MAT_NAME_ C 50 0; "
                                           "MAT_MER_ C 3 0; MAT_QTU_ N 12 3; PRO_NALO_ C 30 0"),
                             {{std::string("S"), std::string("11111"), std::string("B1"), std::string("STARI"),
                               std::string("KOM"), 5.0, std::string("N1")},
                              {std::string("S"), std::string("22222"), std::string("B2"), std::string("DRUGI"),
                               std::string("LIT"), 7.0, std::string("N2")}});
        ASSERT_TRUE(rt::USE("KUPON0", {.alias = "RAD1", .shared = false}));
        rt::DBGOTO(2);
        // RAD1's work area number, so tests can check that the picker hands back the same selected
        // area.
        rad1 = rt::SELECT();
    }

    // Commits first, so the rows reflect writes still pending in RAD1. Leaves RAD1 selected as a
    // side effect.
    std::vector<std::vector<rt::Value>> tickets()
    {
        rt::SELECT("RAD1");
        rt::DBCOMMIT();
        std::vector<std::vector<rt::Value>> out;
        const std::uint32_t keep = rt::RECNO();
        for (rt::DBGOTOP(); !rt::EOF_(); rt::DBSKIP())
            out.push_back(rt::SCATTER());
        // Put back on ticket 2; otherwise the scan would leave RAD1 at end of file instead of on
        // the current ticket.
        rt::DBGOTO(keep);
        return out;
    }

    int rad1 = 0;
};

TEST_F(ArticlePicker, WritesOnlyTheFourArticleFieldsOfTheCurrentTicket)
{
    set_field("40002", "FLAG_", std::string("P"));
    const auto before = tickets();
    script().on_dialog("LISTA ARTIKALA*", [](gui::Dialog& d) {
        // Steps through the rows until column 2 shows code 40002; the loop also stops at the row
        // count, and the assert then reports the code as absent.
        for (long r = 1; r <= d.row_count() && rt::ALLTRIM(d.row_texts()[2]) != "40002"; ++r)
            d.row(r);
        ASSERT_EQ(rt::ALLTRIM(d.row_texts()[2]), "40002");
        d.press("PREUZMI");
    });
    EXPECT_TRUE(registers::articles::ARTIKLI_SIFARNIK());
    EXPECT_EQ(rt::SELECT(), rad1);
    const auto after = tickets();
    EXPECT_EQ(after[0], before[0]);
    auto expected = before[1];
    expected[1] = std::string("40002");
    // MAT_BAR_ is 25 wide, so the 13-character code with its check digit is padded with 12 spaces.
    expected[2] = app::BARCOD13_KONTROLNIBROJ("40002") + std::string(12, ' ');
    // MAT_NAME_ is 50 wide, and this name takes 25 of them.
    expected[3] = std::string("PROIZVOD: ABRAZIVI d=1 mm") + std::string(25, ' ');   // 25 + 25
    // Only fields 1 to 4 change; ZNAK_, MAT_QTU_ and PRO_NALO_ keep ticket 2's values.
    expected[4] = std::string("TNE");
    EXPECT_EQ(after[1], expected);
    EXPECT_FALSE(rt::USED("SIFARNIK1"));
    script().verify();
}

TEST_F(ArticlePicker, LeavingWithoutAPickOrWithoutATableWritesNothing)
{
    const auto before = tickets();
    script().on_dialog("LISTA ARTIKALA*", [](gui::Dialog& d) { d.press("EXIT"); });
    EXPECT_FALSE(registers::articles::ARTIKLI_SIFARNIK());
    EXPECT_EQ(tickets(), before);

    const test_support::BusyBudget budget("200");
    // Holding SP_ROBE exclusively makes the picker's own open fail, so this call takes the path
    // where there is no table.
    ASSERT_TRUE(rt::USE("SP_ROBE", {.alias = "HELD", .shared = false}));
    rt::SELECT(rad1);
    EXPECT_FALSE(registers::articles::ARTIKLI_SIFARNIK());
    EXPECT_EQ(rt::SELECT(), rad1);
    EXPECT_EQ(tickets(), before);
    // The open's notice alone: the picker adds none of its own.
    ASSERT_EQ(box_texts().size(), 1u);
    // After the '|', the notice starts with the 14-character title and a newline, 15 characters in
    // all.
    EXPECT_EQ(box_texts()[0].substr(box_texts()[0].find('|') + 1, 15), "LISTA ARTIKALA\n");
    script().verify();
}

TEST_F(ArticlePicker, AnEmptyRegisterPicksNothing)
{
    rt::SELECT(rad1);
    ASSERT_TRUE(rt::USE("SP_ROBE", {.alias = "Z", .shared = false}));
    // ZAP empties the register, so PREUZMI finds no row to take.
    ASSERT_TRUE(rt::ZAP());
    rt::DBCLOSEAREA();
    rt::SELECT(rad1);
    const auto before = tickets();
    script().on_dialog("LISTA ARTIKALA*", [](gui::Dialog& d) { d.press("PREUZMI"); });
    EXPECT_FALSE(registers::articles::ARTIKLI_SIFARNIK());
    EXPECT_EQ(tickets(), before);
    script().verify();
}

} // namespace
