/*
 * Checks how a machine's eight crew slots are filled from the workers table. The fixture writes
 * the workers table and closes it, then leaves the machines table open exclusive under the alias
 * MASINA on a chosen record. fill hands the code under test that record's designation and a group
 * letter. Group A goes into slots 1 and 2, B from slot 3, and C into slots 5 and 6. The tests pin
 * which worker takes each slot, matching by designation and letter case, a held workers table, the
 * name lookup PODACI, the question asked first, and a blank designation.
 */
#include <gtest/gtest.h>

#include "support/app_fixture.h"
#include "registers/machines/machines_crew.h"
#include "registers/machines/machines_table.h"
#include "registers/workers/workers_table.h"
#include "runtime/text.h"

namespace {

using rt::as_text;
using rt::FIELDGET;

// Trimming lets a field padded with blanks to its width compare equal to its short text, and a
// blank slot reads as an empty string.
std::string text(const std::string& field) { return rt::TRIM(as_text(FIELDGET(field))); }

class MachineCrew : public app_test::DataFolderTest {
protected:
    // Workers: {code, name, status, group, machine 1..4}
    void workers(const std::vector<std::vector<rt::Value>>& rows)
    {
        registers::workers::RADNICI_DBF();
        rt::UseOptions opt;
        // The table is exclusive only while it is filled; the area is closed at the end, so the
        // code under test opens the table on its own.
        opt.shared = false;
        ASSERT_TRUE(rt::USE("RADNICI", opt));
        for (const auto& r : rows) {
            ASSERT_TRUE(rt::DBAPPEND());
            rt::FIELDPUT("RBR_", r[0]);
            rt::FIELDPUT("RBARCOD_", std::string("00000000000") + rt::as_text(r[1]).substr(0, 2));
            rt::FIELDPUT("RNAZIV_", r[1]);
            rt::FIELDPUT("O0_", r[2]);
            rt::FIELDPUT("G0_", r[3]);
            for (int m = 1; m <= 4 && 3 + m < static_cast<int>(r.size()); ++m)
                rt::FIELDPUT("MASINA" + std::to_string(m) + "_", r[3 + m]);
        }
        rt::DBCLOSEAREA();
    }
    // Two machine rows; the machines table stays open exclusive on record `current`.
    void machines(std::uint32_t current)
    {
        registers::machines::MASHINE_DBF();
        rt::UseOptions opt;
        opt.alias = "MASINA";
        opt.shared = false;
        ASSERT_TRUE(rt::USE("MASHINE", opt));
        // Both rows get an old name in slot 1, so a test can tell whether slot 1 was written or
        // left.
        for (const char* d : {"WDC-001", "M1/SA"}) {
            ASSERT_TRUE(rt::DBAPPEND());
            rt::FIELDPUT("OZNAKA_", std::string(d));
            rt::FIELDPUT("R1_", std::string("STARI RUKOVAOC"));
        }
        rt::DBGOTO(current);
    }
    void fill(const std::string& group)
    {
        // The designation comes from the current record's buffer, so a FIELDPUT just before the
        // call is what gets matched.
        registers::machines::PREUZIMANJE_RADNIKA_IZ_KARTICE_RADNIKA(1, as_text(FIELDGET("OZNAKA_")), group);
    }
};

TEST_F(MachineCrew, TheFirstOperatorAndTheFirstOtherWorkerOfTheGroupTakeTheSlots)
{
    const std::string s = "S", r = "R", blank = " ";
    workers({
        {1.0, std::string("Drugi Masina"), r, std::string("A"), std::string("M1/SA")},
        {2.0, std::string("Prvi Rukovaoc"), r, std::string("A"), std::string(""), std::string("WDC-001")},
        {3.0, std::string("Bez Statusa"), blank, std::string("A"), std::string("WDC-001")},
        {4.0, std::string("Sef Grupe"), s, std::string("A"), std::string("WDC-001")},
        {5.0, std::string("Drugi Rukovaoc"), r, std::string("A"), std::string("WDC-001")},
        {6.0, std::string("Mala Slova"), r, std::string("B"), std::string("wdc-001")},
        {7.0, std::string("Samo Rukovaoc"), r, std::string("C"), std::string("WDC-001")},
    });
    machines(1);
    // Group A in record order: worker 1 names only M1/SA, so worker 2, an operator naming WDC-001
    // in its second machine field, takes slot 1. Worker 3, with a blank status, is the first other
    // worker and takes slot 2 ahead of chief 4; the second operator, worker 5, gets nothing.
    fill("A");
    EXPECT_EQ(text("R1_"), "Prvi Rukovaoc");   // named in MASINA2_
    EXPECT_EQ(text("O1_"), "R");
    EXPECT_EQ(text("G1_"), "A");
    EXPECT_EQ(text("R2_"), "Bez Statusa");     // the first worker who is not an operator
    EXPECT_EQ(text("O2_"), "");
    fill("B");                                  // other letter case does not name the machine
    // Worker 6 of group B names 'wdc-001' only in lower case, so slot 3 holds blanks at full
    // width: 50 for the name and 13 for the barcode.
    EXPECT_EQ(as_text(FIELDGET("R3_")), std::string(50, ' '));
    EXPECT_EQ(as_text(FIELDGET("S3_")), std::string(13, ' '));
    EXPECT_EQ(text("G3_"), "");
    fill("C");
    // Group C has only an operator, so its second slot, 6, stays blank.
    EXPECT_EQ(text("R5_"), "Samo Rukovaoc");
    EXPECT_EQ(text("R6_"), "");
    // The caller's area and record are current again.
    EXPECT_EQ(rt::ALIAS(), "MASINA");
    EXPECT_EQ(rt::RECNO(), 1u);
}

TEST_F(MachineCrew, AGroupLetterOutsideAToDWritesNothing)
{
    workers({{1.0, std::string("Neko"), std::string("R"), std::string("a"), std::string("WDC-001")}});
    machines(1);
    // Neither 'a' nor 'E' lies within A to D, so slot 1 keeps the old name although worker 1 names
    // the machine.
    fill("a");
    fill("E");
    EXPECT_EQ(text("R1_"), "STARI RUKOVAOC");
}

TEST_F(MachineCrew, ARefusedWorkersTableChangesNothingAndTells)
{
    workers({{1.0, std::string("Neko"), std::string("R"), std::string("A"), std::string("M1/SA")}});
    rt::UseOptions held;
    held.alias = "HELD";
    held.shared = false;
    // A second area of this process holds the workers table exclusive, so the code under test
    // cannot open it.
    ASSERT_TRUE(rt::USE("RADNICI", held));
    machines(2);
    fill("A");
    // Record 2 stays untouched, and the caller's alias and record come back even on failure.
    EXPECT_EQ(text("R1_"), "STARI RUKOVAOC");
    EXPECT_EQ(rt::ALIAS(), "MASINA");
    EXPECT_EQ(rt::RECNO(), 2u);
    ASSERT_FALSE(script().boxes().empty());
    EXPECT_EQ(script().boxes().back().kind, gui::BoxKind::TableNotAvailable);
}

TEST_F(MachineCrew, MachinesOfAWorkerByName)
{
    workers({
        {1.0, std::string("Petrović Marko"), std::string("S"), std::string("A"), std::string("WDC-001"),
         std::string("M1/ZSW")},
        {2.0, std::string("Bez Masina"), std::string("R"), std::string("A")},
    });
    // The name matches regardless of letter case and surrounding blanks. The result is two blanks,
    // then four designations, each padded to ten and joined by one blank.
    EXPECT_EQ(registers::machines::PODACI("  petrović marko "),
              "  WDC-001    M1/ZSW                          ");
    // A worker with no machines still gets the full width in blanks.
    EXPECT_EQ(registers::machines::PODACI("Bez Masina"), "  " + std::string(10, ' ') + " "
                                                           + std::string(10, ' ') + " " + std::string(10, ' ')
                                                           + " " + std::string(10, ' '));
    // Inner blanks are not collapsed, so a doubled blank finds nobody and gives an empty string.
    EXPECT_EQ(registers::machines::PODACI("Petrović  Marko"), "");
}

TEST_F(MachineCrew, TheCrewButtonAsksFirst)
{
    workers({{1.0, std::string("Prvi Rukovaoc"), std::string("R"), std::string("A"), std::string("WDC-001")}});
    machines(1);
    gui::GetList card;
    // The first answer declines, so slot 1 keeps the old name; the second answer lets the fill
    // run.
    script().answer_no("RUKOVAOCI MAŠINOM");
    registers::machines::RADNICI_U_MASINU(card);
    EXPECT_EQ(text("R1_"), "STARI RUKOVAOC");
    script().answer_yes("RUKOVAOCI MAŠINOM");
    registers::machines::RADNICI_U_MASINU(card);
    EXPECT_EQ(text("R1_"), "Prvi Rukovaoc");
    const gui::BoxRecord& question = script().boxes().back();
    ASSERT_GE(question.lines.size(), 3u);
    // The question's third line shows the designation padded to ten after 43 blanks.
    EXPECT_EQ(question.lines[2], std::string(43, ' ') + "WDC-001   ");
}

} // namespace

namespace {

// A machine whose designation is still blank (a row just added) is named by nobody: the
// blank machine slots of the workers do not make them its crew.
TEST_F(MachineCrew, AMachineWithoutADesignationTakesNobody)
{
    workers({
        {1.0, std::string("Prvi Rukovaoc"), std::string("R"), std::string("A"), std::string("WDC-001")},
        {2.0, std::string("Sef Grupe"), std::string("S"), std::string("A"), std::string("M1/SA")},
    });
    machines(1);
    // The designation is blanked in the buffer; worker 1's unused machine fields are blank too,
    // yet they must not match.
    rt::FIELDPUT("OZNAKA_", std::string(""));
    fill("A");
    EXPECT_EQ(text("R1_"), "");
    EXPECT_EQ(text("R2_"), "");
    EXPECT_EQ(text("G1_"), "");
}

} // namespace
