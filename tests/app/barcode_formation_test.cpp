/*
 * Exercises the run that fills empty article barcodes with EAN-13 codes made from the article
 * code, and the run that removes such barcodes. SetUp points the password store at the test
 * folder, stores password 5 and writes four articles into SP_ROBE. barcodes() reads the results
 * back afterwards. Each run is answered through the script with a question and then a password. A
 * completed run ends the program, so it is called inside quits.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "app/barcode_formation.h"
#include "support/app_fixture.h"
#include "support/busy_budget.h"
#include "support/opened_while_shown.h"
#include "platform/osnovka/passwords.h"
#include "registers/articles/articles_table.h"
#include "runtime/text.h"

namespace {

class BarcodeFormation : public app_test::DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        ::setenv("KUPON_PASSWORDS", (root_ / "passwords").c_str(), 1);
        std::string error;
        // KUPON_PASSWORDS is set just before this, so the password is stored under the test root.
        // TearDown unsets it again so later tests do not see it.
        ASSERT_TRUE(osnovka::set_password(5, "tajna", error)) << error;
        registers::articles::ARTIKLI_DBF();
        rt::UseOptions opt;
        // SP_ROBE is opened exclusive for the appends and closed at the end of SetUp, so each test
        // starts with no table in use.
        opt.shared = false;
        ASSERT_TRUE(rt::USE("SP_ROBE", opt));
        // Two rows have no barcode, one empty and one of spaces. Article 00003 already holds
        // 0000000000031, the very barcode its code would give.
        const struct { const char* code; const char* barcode; } rows[] = {
            {"53105", ""}, {"00001", "3870000000001"}, {"00002", "    "}, {"00003", "0000000000031"},
        };
        for (const auto& r : rows) {
            ASSERT_TRUE(rt::DBAPPEND());
            rt::FIELDPUT("ROBS_", std::string(r.code));
            rt::FIELDPUT("ROBK_", std::string(r.barcode));
        }
        rt::DBCLOSEAREA();
    }
    void TearDown() override
    {
        ::unsetenv("KUPON_PASSWORDS");
        DataFolderTest::TearDown();
    }
    std::vector<std::string> barcodes()
    {
        std::vector<std::string> out;
        // Field 3 of each row is the barcode. Trimming makes blank and space-only values both read
        // as empty.
        for (const auto& row : app_test::read_rows("SP_ROBE"))
            out.push_back(rt::TRIM(rt::as_text(row[3])));
        return out;
    }
};

TEST_F(BarcodeFormation, EveryArticleWithoutABarcodeGetsItsInternalOneAndTheProgramEnds)
{
    script().answer_yes("FORMIRANJE BARKODA IZ ŠIFRI ARTIKALA").answer_password("*", "tajna");
    EXPECT_TRUE(app_test::quits([] { app::BARKODOVI(); }));
    // 00002 becomes 0000000000024: only the twelfth digit is nonzero, 2*3 = 6, so the check digit
    // is 4. The barcode 3870000000001, not made from a code, is kept.
    EXPECT_EQ(barcodes(), (std::vector<std::string>{"0000000531054", "3870000000001", "0000000000024",
                                                    "0000000000031"}));
    EXPECT_FALSE(rt::USED());
    EXPECT_EQ(box_texts().back(), "PREKID PROGRAMA|BARKOD JE FORMIRAN IZ ŠIFRI ARTIKALA.\n"
                                  "SLEDI PREKID (TERMINIRANJE) PROGRAMA.\n"
                                  "STARTUJ PROGRAM PONOVO I NASTAVI RAD.\n");
    const gui::BoxRecord& question = script().boxes().front();
    EXPECT_EQ(question.style, "V");
    EXPECT_EQ(question.lines.at(11), "Za šifru artikla 53105 barkod će biti 0000000531054 (4 je kontrolni broj)");
}

TEST_F(BarcodeFormation, ADeclinedQuestionOrAWrongPasswordChangesNothing)
{
    const auto before = barcodes();
    script().answer_no("FORMIRANJE BARKODA IZ ŠIFRI ARTIKALA");
    EXPECT_FALSE(app::BARKODOVI());
    script().answer_yes("FORMIRANJE BARKODA IZ ŠIFRI ARTIKALA").answer_password("*", "pogrešna");
    EXPECT_FALSE(app::BARKODOVI());
    EXPECT_EQ(barcodes(), before);
    EXPECT_FALSE(rt::USED());
}

// The articles table still in use past the wait once the run is answered: its notice, nothing
// written, the program goes on.
TEST_F(BarcodeFormation, AMissingOrBusyArticlesTable)
{
    const test_support::BusyBudget budget("50");
    rt::UseOptions held;
    held.alias = "HELD";
    // The table is held open under alias HELD so the run finds it in use. A failed run must leave
    // HELD as the current alias.
    ASSERT_TRUE(rt::USE("SP_ROBE", held));
    const auto before = barcodes();
    script().answer_yes("FORMIRANJE BARKODA IZ ŠIFRI ARTIKALA").answer_password("*", "tajna");
    EXPECT_FALSE(app::BARKODOVI());
    EXPECT_EQ(script().boxes().back().kind, gui::BoxKind::TableNotAvailable);
    EXPECT_EQ(script().boxes().back().lines.at(0), "SPISAK ARTIKALA");
    EXPECT_EQ(rt::ALIAS(), "HELD");
    EXPECT_EQ(barcodes(), before);
    rt::DBCLOSEALL();
    // With the table file erased, the run stops with its missing-list box.
    rt::FERASE("SP_ROBE.DBF");
    EXPECT_FALSE(app::BARKODOVI());
    EXPECT_EQ(box_texts().back(), "|NEMA SPISKA ARTIKALA");
}

// An administrator's run asks its question and password while it holds nothing: every
// terminal's article scan reads the register meanwhile, at once. The register is held
// exclusive for the writes alone.
TEST_F(BarcodeFormation, TheArticlesAreReadElsewhereWhileTheQuestionAndThePasswordWait)
{
    test_support::OpenedWhileShown watch("SP_ROBE.DBF", {"box question", "box password"});
    std::ostream log(&watch);
    script().set_log(&log);
    script().answer_yes("FORMIRANJE BARKODA IZ ŠIFRI ARTIKALA").answer_password("*", "tajna");
    EXPECT_TRUE(app_test::quits([] { app::BARKODOVI(); }));
    script().set_log(nullptr);
    EXPECT_EQ(watch.seen, (std::vector<std::string>{"box question: opened", "box password: opened"}));
    EXPECT_EQ(barcodes().front(), "0000000531054");
    EXPECT_FALSE(rt::USED());
}

TEST_F(BarcodeFormation, RemovalTakesOnlyBarcodesMadeFromTheCode)
{
    script().answer_yes("BRISANJE BARKODA FORMIRANOG IZ ŠIFRI ARTIKALA").answer_password("*", "tajna");
    EXPECT_TRUE(app_test::quits([] { app::BAR_SIFRA_BRISI(); }));
    // The preset barcode of 00003 equals the one its code gives, so it is removed too. Only
    // 3870000000001 remains.
    EXPECT_EQ(barcodes(), (std::vector<std::string>{"", "3870000000001", "", ""}));
}

} // namespace
