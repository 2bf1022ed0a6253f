// The workers register's lists and ticket counter, and its help text.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>

#include "app/ticket_tables.h"
#include "platform/gui/keys.h"
#include "registers/workers/workers_fixture.h"
#include "registers/workers/workers_help.h"
#include "registers/workers/workers_lists.h"
#include "registers/workers/workers_open.h"
#include "registers/workers/workers_ops.h"
#include "registers/workers/workers_window.h"
#include "support/report_engine.h"

namespace {

namespace fs = std::filesystem;

class WorkersLists : public workers_test::DemoWorkers {
protected:
    // A working list with tickets naming operators (RAD_NIK_) and chiefs (SEF_SME_).
    void working_list(const std::vector<std::array<const char*, 2>>& tickets)
    {
        // ASSERT_TRUE in a void helper only leaves the helper on failure, so the calling test goes
        // on to run against whatever tickets were written.
        ASSERT_TRUE(app::KUPON_DBF("KUPON1.DBF"));
        // The table is opened as K and closed again below, so the counter finds KUPON1.DBF closed
        // and opens it itself.
        ASSERT_TRUE(rt::USE("KUPON1", {.alias = "K", .shared = false}));
        for (const auto& [op, chief] : tickets) {
            ASSERT_TRUE(rt::DBAPPEND());
            rt::FIELDPUT("RAD_NIK_", std::string(op));
            rt::FIELDPUT("SEF_SME_", std::string(chief));
            rt::FIELDPUT("ZNAK_", std::string("S"));
        }
        rt::DBCLOSEAREA();
    }
};

// Ticket by ticket: worker 1 (barcode 0000000000017) is on tickets 1 and 2, so 2; worker 23
// (0000000000239) is chief on ticket 1 and both roles on ticket 3, counted once, so 2; ticket 4's
// 018 and twelve-digit 023 match nobody.
TEST_F(WorkersLists, CounterCountsATicketOnceForItsOperatorOrChief)
{
    working_list({{"0000000000017", "0000000000239"},
                  {" 0000000000017 ", ""},               // blanks around the barcode
                  {"0000000000239", "0000000000239"},    // one worker twice on a ticket: once
                  {"0000000000018", "000000000023"}});  // near misses count nothing
    // Preset counts on rows the counter must skip, so any value kept at the end proves the row was
    // left alone.
    set_field(33, "ZUVA_", 9.0);
    set_field(12, "ZUVA_", 5.0);
    // A second area on RADNICI locks worker 12, standing for a card opened elsewhere while F5
    // runs.
    ASSERT_TRUE(rt::USE("RADNICI", {.alias = "ELSEWHERE"}));
    ASSERT_TRUE(rt::LOCATE([] { return rt::as_number(rt::FIELDGET("RBR_")) == 12; }));
    ASSERT_TRUE(rt::RLOCK());   // the worker's card open elsewhere
    // Group A is filtered, row 3 chosen, then F5 counts; the window returns to row 1 afterwards.
    in_window([](gui::Dialog& d) {
        d.press("A");
        d.row(3);
        d.key(gui::K_F5);
        EXPECT_EQ(d.current_row(), 1);
    });
    // Closing the other area drops its lock before the counts are read back.
    rt::SELECT("ELSEWHERE");
    rt::DBCLOSEAREA();
    EXPECT_EQ(field_of(1, "ZUVA_"), "2");
    EXPECT_EQ(field_of(23, "ZUVA_"), "2");
    // Worker 11 is in group A but on no ticket, so its count is written as zero.
    EXPECT_EQ(field_of(11, "ZUVA_"), "0");
    EXPECT_EQ(field_of(12, "ZUVA_"), "5");    // locked: kept
    EXPECT_EQ(field_of(33, "ZUVA_"), "9");    // outside the filter: kept
}

// Blank barcode fields on tickets must not match a worker whose own barcode is blank: worker 11
// drops from 9 to 0, while 1 and 23 get one ticket each.
TEST_F(WorkersLists, AWorkerWithoutABarcodeIsOnNoTicket)
{
    // Tickets without a chief or an operator do not name a worker whose barcode is blank.
    working_list({{"0000000000017", ""}, {"", "0000000000239"}, {"", ""}});
    set_field(11, "RBARCOD_", std::string(""));
    set_field(11, "ZUVA_", 9.0);
    in_window([](gui::Dialog& d) { d.key(gui::K_F5); });
    EXPECT_EQ(field_of(11, "ZUVA_"), "0");
    EXPECT_EQ(field_of(1, "ZUVA_"), "1");
    EXPECT_EQ(field_of(23, "ZUVA_"), "1");
}

// KUPON1.DBF is never built here; the counter fails, leaves the register's area selected and shows
// one notice naming the missing file.
TEST_F(WorkersLists, CounterWithoutAWorkingListSaysSo)
{
    ASSERT_TRUE(registers::workers::START_DBF_NTX_SIFARNIKA());
    EXPECT_FALSE(registers::workers::ZUVA_BROJAC());
    EXPECT_EQ(rt::ALIAS(), "SIFARNIK1");
    EXPECT_EQ(box_heads(), std::vector<std::string>{"PODACI NISU DOSTUPNI|KUPON1.DBF"});
}

// With group D filtered and the pointer moved two rows down, the printed list still holds every
// row of the group, and the pointer ends on the group's first row.
TEST_F(WorkersLists, TextListOfTheRowsTheWindowShows)
{
    ASSERT_TRUE(registers::workers::START_DBF_NTX_SIFARNIKA());
    registers::workers::JEDNA_GRUPA("D", {});
    rt::DBSKIP(2);
    const std::string file = registers::workers::RADNICI_PRINT_LIST();
    EXPECT_EQ(rt::ALIAS(), "SIFARNIK1");
    EXPECT_EQ(rt::RECNO(), 20u);   // the first row of group D: Kostić Ivan, appended 20th
    std::vector<std::string> lines;
    ASSERT_TRUE(rt::READ_LINES(file, lines));
    // Each row: two-space indent, then number, code, name and barcode padded to 4, 7, 50 and 25
    // characters, two spaces apart.
    const auto row = [](const char* n, const char* code, const char* name, const char* barcode) {
        return "  " + rt::PADR(n, 4) + "  " + rt::PADR(code, 7) + "  " + rt::PADR(name, 50) + "  " + rt::PADR(barcode, 25);
    };
    const std::vector<std::string> expected = {
        "",
        "   ",
        "  LISTA RADNIKA NA RADNIM PROIZVODNIM MAŠINAMA",
        "   ",
        "  RBr. ŠIFRA    PREZIME I IME I RADNO MESTO                         BARKOD RADNIKA           ",
        "   ",
    };
    // Six heading lines, the five group-D workers, then two closing lines make 13.
    ASSERT_EQ(lines.size(), 13u);
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(lines[i], expected[i]) << i;
    EXPECT_EQ(lines[6], row("1", "88", "Kostić Ivan", "0000000000888"));
    EXPECT_EQ(lines[7], row("2", "53", "Lukić Goran", "0000000000536"));
    EXPECT_EQ(lines[8], row("3", "68", "Mitić Sanja", "0000000000680"));
    EXPECT_EQ(lines[9], row("4", "86", "Ristić Petar", "0000000000864"));
    // Šimić comes after Ristić: Š sorts after the plain letters.
    EXPECT_EQ(lines[10], row("5", "87", "Šimić Dejan", "0000000000871"));
    EXPECT_EQ(lines[11], "   ");
    EXPECT_EQ(lines[12], "   ");
}

// Adds a headless report engine for the PDF tests.
class WorkersPrint : public WorkersLists {
protected:
    void SetUp() override
    {
        WorkersLists::SetUp();
        // Built after the base SetUp, which supplies program_ and data_; PDFs go to the pdf
        // subfolder of data_, not into data_ itself.
        engine_ = std::make_unique<app_test::HeadlessReports>(program_, data_ / "pdf");
    }
    void TearDown() override
    {
        // The engine is released before the base TearDown clears the folders it writes into.
        engine_.reset();
        WorkersLists::TearDown();
    }
    // The text of the one PDF the engine wrote, laid out as printed.
    std::string pdf_text() { return engine_->only_pdf_text(); }

    std::unique_ptr<app_test::HeadlessReports> engine_;
};

TEST_F(WorkersPrint, EveryWorkerAndTheGroupMachinePairsThroughTheEngine)
{
    // Worker 12 gets a second slot on a machine its group already has, so the pair list must still
    // hold that pair once.
    set_field(12, "MASINA4_", std::string("M1/SA"));   // a second slot on the same machine: one pair
    std::size_t files_before = 0;
    // Only regular files directly in data_ are counted; the pdf subfolder is a directory and adds
    // nothing.
    for (const auto& f : fs::directory_iterator(data_))
        files_before += f.is_regular_file();
    in_window([](gui::Dialog& d) {
        d.press("C");
        d.row(2);
        d.key(gui::K_F3);
        EXPECT_EQ(d.row_count(), 5);                  // the filter and the row stay
        EXPECT_EQ(d.current_row(), 2);
    });
    const std::string text = pdf_text();
    for (const char* name : {"Jovanović Ana", "Šimić Dejan", "Nikolić Zoran", "Lukić Goran"})
        EXPECT_NE(text.find(name), std::string::npos) << name;
    EXPECT_LT(text.find("Petrović Marko"), text.find("Ilić Dragan"));   // group A before B
    EXPECT_LT(text.find("Šarić Nikola"), text.find("Petrović Marko"));  // R before S in a group
    // The pairs of group and machine: each once, four machines in each of four groups.
    std::map<std::string, int> pairs;
    // Only the text after the group-machine heading is parsed, so names in the worker list cannot
    // be taken for pairs.
    std::istringstream lines(text.substr(text.find("GRUPE NA MAŠINAMA")));
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string group, machine, rest;
        // A pair line has exactly two words, a one-letter group and a machine containing / or -.
        if (words >> group >> machine && !(words >> rest) && group.size() == 1
            && machine.find_first_of("/-") != std::string::npos)
            ++pairs[group + " " + machine];
    }
    // Four groups times four machines gives 16 distinct pairs.
    EXPECT_EQ(pairs.size(), 16u);
    EXPECT_EQ(pairs["A M1/SA"], 1);
    std::size_t files_after = 0;
    for (const auto& f : fs::directory_iterator(data_))
        files_after += f.is_regular_file();
    EXPECT_EQ(files_after, files_before);           // no scratch table left in the data folder
    EXPECT_TRUE(box_heads().empty());
}

TEST_F(WorkersPrint, MissingEngineOrTemplateIsShown)
{
    // With the template gone, the first call fails with the template notice.
    fs::remove(program_ / "REPORT" / "oRADNICI.FR3");
    EXPECT_FALSE(registers::workers::FR_LISTA_RADNIKA());
    // With both missing, the second call shows only the program notice, so the engine is checked
    // before the template.
    fs::remove(program_ / "KORENDIR9.DLL");
    EXPECT_FALSE(registers::workers::FR_LISTA_RADNIKA());
    EXPECT_EQ(box_texts(), (std::vector<std::string>{
                               "Nema report fajla:|" + (program_ / "REPORT" / "oRADNICI.FR3").string(),
                               "Nema programa:|" + (program_ / "KORENDIR9.DLL").string()}));
}

TEST_F(WorkersLists, HelpTextIsTheSameFixedText)
{
    registers::workers::VIDI_HELP();
    ASSERT_EQ(script().boxes().size(), 1u);
    const gui::BoxRecord& box = script().boxes()[0];
    EXPECT_EQ(box.kind, gui::BoxKind::ReadOnlyText);
    EXPECT_EQ(box.title, "LISTA PROIZVODNIH RADNIKA I NJENA FUNKCIJA");
    const auto& lines = registers::workers::help_lines();
    ASSERT_EQ(lines.size(), 247u);
    // Of the 247 help lines, 69 are empty strings.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string()), 69);
    for (const std::string& line : lines)
        EXPECT_LE(rt::LEN(line), 80u) << line;
    // The box's first line is not part of the help text; every line after it must match help_lines
    // exactly.
    EXPECT_EQ(std::vector<std::string>(box.lines.begin() + 1, box.lines.end()), lines);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 4),
              (std::vector<std::string>{"", "", "", "  LISTA PROIZVODNIH RADNIKA"}));
    EXPECT_EQ(std::vector<std::string>(lines.end() - 4, lines.end()), std::vector<std::string>(4, ""));
    // The typeahead buffer is cleared exactly once per help call.
    EXPECT_EQ(std::count(script().calls().begin(), script().calls().end(), std::string("CLEAR_TYPEAHEAD")), 1);
}

} // namespace
