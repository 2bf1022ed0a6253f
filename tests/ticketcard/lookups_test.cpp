// The code entry rule and the register lookups of the card's code fields, called on
// the scratch ticket as the card calls them.
#include <gtest/gtest.h>

#include <filesystem>

#include "card_fixture.h"
#include "shifts/shifts_fixture.h"
#include "ticketcard/lookups.h"

namespace {

using card_test::CardTest;
using ticketcard::UPIS_SIFRE_BARKODA_VRACA_SIFRU;

TEST(CodeEntryRule, TypedCodesBarcodesAndEntriesThatAreNoCode)
{
    struct Case {
        const char* entry;
        const char* code;
        const char* barcode;
    };
    const Case cases[] = {
        {"123", "00123", "*************"},
        {"  5  ", "00005", "*************"},
        {"", "00000", "*************"},
        {"53105", "53105", "*************"},
        {"531054", "53105", "531054"},
        {"0000000531054", "53105", "0000000531054"},
        {" 0000000531054 ", "53105", "0000000531054"},
        {"12a", "X", "X"},
        {"12 34", "X", "X"},
        {"-5", "X", "X"},
        {"1.5", "X", "X"},
        {"*", "X", "X"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        EXPECT_EQ(UPIS_SIFRE_BARKODA_VRACA_SIFRU(c.entry, "sifra"), c.code);
        EXPECT_EQ(UPIS_SIFRE_BARKODA_VRACA_SIFRU(c.entry, "barkod"), c.barcode);
    }
}

class Lookups : public CardTest {
protected:
    void SetUp() override
    {
        CardTest::SetUp();
        open_scratch({ticket_test::ticket("S", "T1", 2,
                                          {{"MAT_ID_", std::string("11111")}, {"MAT_NAME_", std::string("STARO")},
                                           {"SEF_ID_", std::string("A")}})});
    }
};

TEST_F(Lookups, ArticleIndexIsBuiltWhenMissingAndAnArticleAddedBehindItsBackIsStillFound)
{
    std::filesystem::remove("SP_ROBES.NTX");
    set_rad1("MAT_BAR_", std::string("53105"));
    EXPECT_TRUE(ticketcard::PODACI_MAT_PRO(""));
    EXPECT_TRUE(std::filesystem::exists("SP_ROBES.NTX"));
    EXPECT_EQ(rad1_text("MAT_NAME_"), "ŽICA ČELIČNA");
    EXPECT_EQ(rt::ALIAS(), "RAD1");
    EXPECT_FALSE(rt::USED("SP_ROBE"));

    // Another program adds an article without the index: the lookup still finds it.
    ticket_test::append_rows("SP_ROBE.DBF", {{{"ROBS_", std::string("00077")}, {"ROBK_", std::string("77")},
                                              {"ROBN_", std::string("BOJA")}, {"MERA_", std::string("L")}}});
    set_rad1("MAT_BAR_", std::string("77"));
    EXPECT_TRUE(ticketcard::PODACI_MAT_PRO(""));
    EXPECT_EQ(rad1_text("MAT_NAME_"), "BOJA");
    EXPECT_EQ(rad1_text("MAT_MER_"), "L");
}

TEST_F(Lookups, RefusedOrMissingRegistersLeaveTheTicketAndTheAreaAsTheyWere)
{
    set_rad1("MAT_BAR_", std::string("99999"));
    ASSERT_TRUE(ticketcard::PODACI_MAT_PRO(""));   // builds the code index
    set_rad1("MAT_ID_", std::string("11111"));
    set_rad1("MAT_NAME_", std::string("STARO"));
    set_rad1("MAT_BAR_", std::string("53105"));
    set_rad1("SEF_SME_", std::string("7"));
    {
        shifts_test::OtherProgram other("SP_ROBE.DBF");
        ASSERT_TRUE(other.holding());
        EXPECT_FALSE(ticketcard::PODACI_MAT_PRO(""));
    }
    {
        shifts_test::OtherProgram other("RADNICI.DBF");
        ASSERT_TRUE(other.holding());
        EXPECT_FALSE(ticketcard::PODACI_RADNIK("SEF"));
    }
    std::filesystem::remove("ZASTOJI.DBF");
    set_rad1("MAT_BAR_", std::string("7"));
    EXPECT_FALSE(ticketcard::PODACI_ZASTOJ());
    std::filesystem::remove("SP_ROBE.DBF");
    EXPECT_FALSE(ticketcard::PODACI_MAT_PRO(""));
    std::vector<std::string> first_lines;
    for (const gui::BoxRecord& b : script().boxes())
        first_lines.push_back(std::string(gui::box_kind_name(b.kind)) + " " + b.lines.at(0));
    EXPECT_EQ(first_lines, (std::vector<std::string>{"table-not-available CENTRALNI ŠIFARNIK ARTIKALA",
                                                     "table-not-available ŠIFARNIK RADNIKA NA MAŠINAMA",
                                                     "table-not-available ŠIFARNIK ZASTOJA NA MAŠINAMA",
                                                     "error CENTRALNI ŠIFARNIK ARTIKALA SP_ROBE.DBF"}));
    EXPECT_EQ(rad1_text("MAT_ID_"), "11111");
    EXPECT_EQ(rad1_text("MAT_NAME_"), "STARO");
    EXPECT_EQ(rt::ALIAS(), "RAD1");
    EXPECT_EQ(rt::AREA("SP_ROBE") + rt::AREA("RADNICI") + rt::AREA("ZASTOJI"), 0);
}

TEST_F(Lookups, WorkerLookupFillsBarcodeAndNameButNeverTheGroup)
{
    set_rad1("RAD_NIK_", std::string("7"));
    EXPECT_TRUE(ticketcard::PODACI_RADNIK("RAD"));
    EXPECT_EQ(rad1_text("RAD_NIK_"), app::BARCOD13_KONTROLNIBROJ("7"));
    EXPECT_EQ(rad1_text("RAD_NAME_"), "PETAR PETROVIĆ");
    set_rad1("SEF_SME_", std::string("0"));
    EXPECT_TRUE(ticketcard::PODACI_RADNIK("SEF"));
    EXPECT_EQ(rad1_text("SEF_SME_"), "*");
    EXPECT_EQ(rad1_text("SEF_NAME_"), "*");
    EXPECT_EQ(rad1_text("SEF_ID_"), "A");
    EXPECT_FALSE(ticketcard::PODACI_RADNIK("SEF"));   // "*" is no code
}

} // namespace
