// The code entry rule and the register lookups of the card's code fields, called on
// the scratch ticket as the card calls them.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>

#include "card_fixture.h"
#include "platform/gui/boxes.h"
#include "shifts/shifts_fixture.h"
#include "support/busy_budget.h"
#include "support/held_until_tried.h"
#include "support/log_watch.h"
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

// A register that cannot be read (kept by another program past the operator's patience, or
// missing): one notice each, the entry stays as typed and what the register would give is
// marked "*", never left from the ticket's earlier article, person or reason.
TEST_F(Lookups, UnreadOrMissingRegistersMarkTheEntryUnreadAndLeaveTheArea)
{
    set_rad1("MAT_BAR_", std::string("99999"));
    ASSERT_TRUE(ticketcard::PODACI_MAT_PRO(""));   // builds the code index
    set_rad1("MAT_ID_", std::string("11111"));
    set_rad1("MAT_NAME_", std::string("STARO"));
    set_rad1("MAT_MER_", std::string("KOM"));
    set_rad1("MAT_BAR_", std::string("53105"));
    set_rad1("SEF_SME_", std::string("7"));
    set_rad1("SEF_NAME_", std::string("STARI ŠEF"));
    script().cancel(gui::kBusyWaitTitle).cancel(gui::kBusyWaitTitle);
    {
        shifts_test::OtherProgram other("SP_ROBE.DBF");
        ASSERT_TRUE(other.holding());
        EXPECT_FALSE(ticketcard::PODACI_MAT_PRO(""));
    }
    EXPECT_EQ(rad1_text("MAT_BAR_"), "53105");
    EXPECT_EQ(rad1_text("MAT_ID_"), "*");
    EXPECT_EQ(rad1_text("MAT_NAME_"), "*");
    EXPECT_EQ(rad1_text("MAT_MER_"), "*");
    {
        shifts_test::OtherProgram other("RADNICI.DBF");
        ASSERT_TRUE(other.holding());
        EXPECT_FALSE(ticketcard::PODACI_RADNIK("SEF"));
    }
    EXPECT_EQ(rad1_text("SEF_SME_"), "7");
    EXPECT_EQ(rad1_text("SEF_NAME_"), "*");
    std::filesystem::remove("ZASTOJI.DBF");
    set_rad1("MAT_BAR_", std::string("7"));
    set_rad1("MAT_NAME_", std::string("STARI RAZLOG"));
    EXPECT_FALSE(ticketcard::PODACI_ZASTOJ());
    EXPECT_EQ(rad1_text("MAT_NAME_"), "*");
    std::filesystem::remove("SP_ROBE.DBF");
    set_rad1("MAT_NAME_", std::string("STARO"));
    EXPECT_FALSE(ticketcard::PODACI_MAT_PRO(""));
    EXPECT_EQ(rad1_text("MAT_NAME_"), "*");
    EXPECT_NO_THROW(script().verify());
    EXPECT_EQ(script().waits().size(), 2u);
    std::vector<std::string> first_lines;
    for (const gui::BoxRecord& b : script().boxes())
        first_lines.push_back(std::string(gui::box_kind_name(b.kind)) + " " + b.lines.at(0));
    EXPECT_EQ(first_lines, (std::vector<std::string>{"table-not-available CENTRALNI ŠIFARNIK ARTIKALA",
                                                     "table-not-available ŠIFARNIK RADNIKA NA MAŠINAMA",
                                                     "table-not-available ŠIFARNIK ZASTOJA NA MAŠINAMA",
                                                     "error CENTRALNI ŠIFARNIK ARTIKALA SP_ROBE.DBF"}));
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

// A code scanned on the card while another program keeps its register (a register's list open
// keeps it exclusive): the look-up waits with the wait box. Let go then (told once the box is
// shown), the scanned row is stored; kept until the operator gives up or the wait's budget is
// spent, one notice follows and the card ends with the entry marked unread, never with the
// article, person or reason the ticket held before.
TEST_F(CardTest, AScanWhileItsRegisterIsHeldWaitsAndNeverKeepsTheEarlierRow)
{
    struct Row {
        const char* field;
        const char* read;     // what the register gives for the entry
        const char* unread;   // what stays when it cannot be read
    };
    const std::string lim = app::BARCOD13_KONTROLNIBROJ("531");
    const std::string seven = app::BARCOD13_KONTROLNIBROJ("7");   // reason 7's and worker 7's barcode
    const struct {
        const char* what;
        const char* kind;
        const char* table;
        const char* button;
        const char* control;
        const char* entry;
        std::vector<Row> rows;
    } cases[] = {
        {"an article", "S", "SP_ROBE.DBF", "R E P R O  M A T E R I J A L;ULAZ NA MAŠINU;BARKOD REPROMATERIJALA",
         "GET_MAT_BAR_", "0000000531054",
         {{"MAT_BAR_", "0000000531054", "0000000531054"}, {"MAT_ID_", "53105", "*"},
          {"MAT_NAME_", "ŽICA ČELIČNA", "*"}, {"MAT_MER_", "KG", "*"}}},
        {"a downtime reason", "Z", "ZASTOJI.DBF", "Z A S T O J  M A Š I N E;NAZIV ILI OPIS;BARKOD ZASTOJA",
         "GET_MAT_BAR_", "7", {{"MAT_BAR_", seven.c_str(), "7"}, {"MAT_ID_", "00007", "*"}, {"MAT_NAME_", "KVAR MOTORA", "*"}}},
        {"a shift chief", "P", "RADNICI.DBF", "Š E F  S M E N E;IME ILI;BARKOD LICA", "GET_SEF_SME_", "7",
         {{"SEF_SME_", seven.c_str(), "7"}, {"SEF_NAME_", "PETAR PETROVIĆ", "*"}}},
        {"a machine operator", "G", "RADNICI.DBF", "R A D N I K  U  S M E N I;IME ILI;BARKOD LICA", "GET_RAD_NIK_",
         "7", {{"RAD_NIK_", seven.c_str(), "7"}, {"RAD_NAME_", "PETAR PETROVIĆ", "*"}}},
    };
    const ticket_test::Fields earlier{{"MAT_ID_", std::string("00001")},
                                      {"MAT_BAR_", lim},
                                      {"MAT_NAME_", std::string("STARI ARTIKAL")},
                                      {"MAT_MER_", std::string("M")},
                                      {"SEF_SME_", std::string("0000000999997")},
                                      {"SEF_NAME_", std::string("BIVŠI ŠEF")},
                                      {"RAD_NIK_", std::string("0000000999997")},
                                      {"RAD_NAME_", std::string("BIVŠI RADNIK")}};
    enum class End { LetGo, GivenUp, BudgetSpent };
    for (const auto& c : cases) {
        for (const End end : {End::LetGo, End::GivenUp, End::BudgetSpent}) {
            SCOPED_TRACE(std::string(c.what) + (end == End::LetGo ? ", let go" : end == End::GivenUp ? ", given up" : ", budget spent"));
            rt::DBCLOSEALL();
            script_.reset();
            script_ = std::make_unique<gui::Script>();
            app_test::make_table("KUPON0.DBF", app::KUPON_STRUCTURE());
            // A budget longer than the quiet moment, so the box is shown before it is spent.
            const test_support::BusyBudget budget(end == End::BudgetSpent ? "1500" : "600000");
            if (end == End::GivenUp)
                script().cancel(gui::kBusyWaitTitle);
            test_support::HeldUntilTried other(c.table, false, 1000000);
            ASSERT_TRUE(other.holding());
            test_support::LogWatch watch("box busy-wait", [&] {
                if (end == End::LetGo)
                    other.let_go_after_tries();
            });
            std::ostream log(&watch);
            script().set_log(&log);
            card(c.kind, [&](gui::Dialog& d) {
                d.press(c.button);
                d.type(c.control, c.entry);
            }, earlier);
            script().set_log(nullptr);
            EXPECT_NO_THROW(script().verify());
            // (A spent budget may come before the box on a busy computer.)
            if (end != End::BudgetSpent || !script().waits().empty()) {
                ASSERT_EQ(script().waits().size(), 1u) << watch.all;
                EXPECT_NE(script().waits()[0].lines.at(1).find(c.table), std::string::npos);
            }
            for (const Row& r : c.rows)
                EXPECT_EQ(rad1_text(r.field), end == End::LetGo ? r.read : r.unread) << r.field;
            if (end == End::LetGo) {
                EXPECT_TRUE(script().boxes().empty()) << script().boxes().front().text();
            } else {
                ASSERT_EQ(script().boxes().size(), 1u) << watch.all;
                EXPECT_EQ(script().boxes()[0].kind, gui::BoxKind::TableNotAvailable);
            }
            EXPECT_EQ(rt::ALIAS(), "RAD1");
        }
    }
}

} // namespace
