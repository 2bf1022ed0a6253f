/*
 * Tests how START_PROGRAMA_KUPON fills the working context in app::proc().ctx from the shift,
 * machines and workers tables, writes it to the KUPON section of KUPON1.INI, and what it shows or
 * ends on when a table is missing, held or unfinished. The fixture fixes the clock, adds two
 * workers in groups A and B and a one-record archive, and machines() writes MASHINE.DBF rows. Most
 * tests form SMENA.DBF with SMENA_DBF before starting. KONTROLA_KONFIGURACIONIH_PUBLIC_VARIJABLI
 * checks the filled context and reports its errors together in one box.
 */
#include <gtest/gtest.h>

#include "app/process.h"
#include "app/new_database.h"
#include "app/shift_table.h"
#include "app/ticket_tables.h"
#include "support/app_fixture.h"
#include "app/working_context.h"
#include "platform/osnovka/ini.h"
#include "registers/machines/machines_table.h"
#include "registers/workers/workers_table.h"
#include "runtime/files.h"
#include "runtime/text.h"

namespace {

namespace fs = std::filesystem;
using rt::FIELDPUT;

// One MASHINE.DBF record: button goes to REBROJ_, designation to OZNAKA_, active to FLAG_, and
// each slot tuple fills the R, S, O and G fields numbered by its slot.
struct Machine {
    double button;
    const char* designation;
    bool active;
    // {slot, name, status, group}
    std::vector<std::tuple<int, std::string, std::string, std::string>> slots;
};

class WorkingContext : public app_test::DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        // The clock reads 2026-12-14, so shift dates and the year the check allows come out as
        // 2026 in the tests below.
        rt::set_clock({[] { return rt::STOD("20261214"); }, {}});
        ini_ = (program_ / "KUPON1.INI").string();
        // Hooks are cleared here and in TearDown so a year generator set by one test never runs in
        // another.
        app::proc().hooks = {};
        registers::workers::RADNICI_DBF();
        rt::UseOptions opt;
        // Exclusive open while the workers are added; the area is closed again before SetUp ends
        // so later opens succeed.
        opt.shared = false;
        ASSERT_TRUE(rt::USE("RADNICI", opt));
        // Worker "Radnik A" in group A and "Radnik B" in group B, both with status R.
        for (const char* g : {"A", "B"}) {
            ASSERT_TRUE(rt::DBAPPEND());
            FIELDPUT("RNAZIV_", std::string("Radnik ") + g);
            FIELDPUT("G0_", std::string(g));
            FIELDPUT("O0_", std::string("R"));
        }
        rt::DBCLOSEAREA();
        // The archive of a finished database.
        app_test::make_table("KUPON2.DBF", app::KUPON_STRUCTURE(), {{std::string("B"), std::string("LIST")}});
    }
    void TearDown() override
    {
        rt::reset_clock();
        app::proc().hooks = {};
        DataFolderTest::TearDown();
    }
    // Makes MASHINE.DBF with MASHINE_DBF and appends one record per Machine, numbered n from 1; a
    // slot's S field is eleven zeros followed by 10 + slot, so slot 4 gives "0000000000014".
    void machines(const std::vector<Machine>& rows)
    {
        registers::machines::MASHINE_DBF();
        rt::UseOptions opt;
        opt.shared = false;
        ASSERT_TRUE(rt::USE("MASHINE", opt));
        int n = 0;
        for (const Machine& m : rows) {
            ASSERT_TRUE(rt::DBAPPEND());
            ++n;
            FIELDPUT("REBROJ_", m.button);
            FIELDPUT("OZNAKA_", std::string(m.designation));
            FIELDPUT("MNAZIV_", "Mašina " + std::to_string(n));
            FIELDPUT("MBARCOD_", "000000000000" + std::to_string(n));
            FIELDPUT("NALOGO_", "NALOG " + std::to_string(n));
            FIELDPUT("NALOGB_", "008896450001" + std::to_string(n));
            FIELDPUT("FLAG_", m.active);
            for (const auto& [slot, name, status, group] : m.slots) {
                const std::string d = std::to_string(slot);
                FIELDPUT("R" + d + "_", name);
                FIELDPUT("S" + d + "_", "00000000000" + std::to_string(10 + slot));
                FIELDPUT("O" + d + "_", status);
                FIELDPUT("G" + d + "_", group);
            }
        }
        rt::DBCLOSEAREA();
    }
    // Read-only view of the context START_PROGRAMA_KUPON fills.
    const app::WorkingContext& ctx() const { return app::proc().ctx; }
    std::string ini_;
};

TEST_F(WorkingContext, TheActiveMachineIsTheFirstFlaggedOrElseTheFirst)
{
    // With no flag the first record wins (button 2, M-2); with flags on M-3 and M-1 the first
    // flagged record, M-3, wins, not the lowest button.
    const struct {
        const char* name;
        std::vector<Machine> rows;
        double button;
        const char* designation;
    } cases[] = {
        {"no flag", {{2, "M-2", false, {}}, {1, "M-1", false, {}}}, 2, "M-2"},
        {"two flags", {{2, "M-2", false, {}}, {3, "M-3", true, {}}, {1, "M-1", true, {}}}, 3, "M-3"},
    };
    // One shift table for both cases: shift 2 of group A.
    ASSERT_TRUE(app::SMENA_DBF(2, std::string("A")));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Erased so each case's machines replace the previous case's.
        rt::FERASE("MASHINE.DBF");
        machines(c.rows);
        ASSERT_TRUE(app::START_PROGRAMA_KUPON(ini_));
        EXPECT_EQ(ctx().broj___masine, c.button);
        EXPECT_EQ(rt::TRIM(ctx().oznaka___masine), c.designation);
        EXPECT_EQ(ctx().oznaka___masine.size(), 10u);   // as stored, with its blanks
    }
    // After the last case buttons 1 to 3 carry M-1, M-2 and M-3; no machine has button 4, so mas4
    // falls back to "4".
    EXPECT_EQ(ctx().mas1, "M-1");
    EXPECT_EQ(ctx().mas2, "M-2");
    EXPECT_EQ(ctx().mas3, "M-3");
    EXPECT_EQ(ctx().mas4, "4");
    EXPECT_EQ(rt::TRIM(ctx().oznaka___naloga), "NALOG 2");
    EXPECT_EQ(ctx().broj___smene, 2);
    EXPECT_EQ(ctx().grupa___smene, "A");
    // Shift 2 runs from 15:00:01 to 23:00:00 on the clock's date.
    EXPECT_EQ(ctx().datum___startasmene, rt::STOD("20261214"));
    EXPECT_EQ(rt::TRIM(ctx().vreme___startasmene), "15:00:01");
    EXPECT_EQ(rt::TRIM(ctx().vreme___krajasmene), "23:00:00");
}

TEST_F(WorkingContext, AnEmptyMachinesTableGivesAnEmptyMachineThatFailsTheCheck)
{
    ASSERT_TRUE(app::SMENA_DBF());
    machines({});
    ASSERT_TRUE(app::START_PROGRAMA_KUPON(ini_));
    // With no machine record the button is 0 and the designation blank, mas1 and mas4 fall back to
    // their numbers, and the check fails.
    EXPECT_EQ(ctx().broj___masine, 0);
    EXPECT_EQ(rt::TRIM(ctx().oznaka___masine), "");
    EXPECT_EQ(ctx().mas1, "1");
    EXPECT_EQ(ctx().mas4, "4");
    EXPECT_FALSE(app::KONTROLA_KONFIGURACIONIH_PUBLIC_VARIJABLI(0));
}

TEST_F(WorkingContext, TheCrewComesFromTheSlotsOfTheShiftsGroup)
{
    using S = std::tuple<int, std::string, std::string, std::string>;
    // The shift is group B, so only slots whose G field is B count.
    ASSERT_TRUE(app::SMENA_DBF(1, std::string("B")));
    // Button 1 has two records: slot 3 of the flagged one gives the operator, slot 4 of the second
    // gives the chief with S field "0000000000014"; M-2 has button 2 and gives nothing.
    machines({
        {1, "M-1", true, {S{1, "Op A", "R", "A"}, S{2, "Šef A", "S", "A"}, S{3, "Op B", "R", "B"}}},
        {1, "M-1 kopija", false, {S{4, "Šef B kasniji", "S", "B"}}},
        {2, "M-2", false, {S{3, "Op B druge", "R", "B"}, S{4, "Šef B druge", "S", "B"}}},
    });
    ASSERT_TRUE(app::START_PROGRAMA_KUPON(ini_));
    EXPECT_EQ(rt::TRIM(ctx().radnik___ime), "Op B");
    EXPECT_EQ(rt::TRIM(ctx().sef___ime), "Šef B kasniji");   // a later record of the same button wins
    EXPECT_EQ(ctx().sef___smene, "0000000000014");

    // No slot of the machine belongs to the shift's group: the defaults.
    ASSERT_TRUE(app::SMENA_DBF(1, std::string("A")));
    // A new table with only group B slots while the shift is now group A, so every crew field
    // takes its default.
    rt::FERASE("MASHINE.DBF");
    machines({{1, "M-1", true, {S{3, "Op B", "R", "B"}, S{4, "Šef B", "S", "B"}}}});
    ASSERT_TRUE(app::START_PROGRAMA_KUPON(ini_));
    EXPECT_EQ(ctx().sef___smene, "0000000000001");
    EXPECT_EQ(ctx().sef___ime, "ŠEF SMENE");
    EXPECT_EQ(ctx().radnik___smene, "0000000000002");
    EXPECT_EQ(ctx().radnik___ime, "RUKOVAOC MAŠINOM");
}

TEST_F(WorkingContext, TheIniSectionMirrorsTheContextInItsOrder)
{
    // Shift 3 of group A runs over midnight, so the end date written is a day after the start.
    ASSERT_TRUE(app::SMENA_DBF(3, std::string("A")));
    machines({{1, "WDC-001", true, {}}});
    ASSERT_TRUE(app::START_PROGRAMA_KUPON(ini_));
    // Keys of the KUPON section in file order, compared one by one with expected.
    const auto keys = osnovka::ini_section(ini_, "KUPON");
    const char* expected[] = {
        "cDatum___startasmene", "nBroj___smene", "cGrupa___smene", "cVreme___startasmene",
        "cDatum___krajasmene", "cVreme___krajasmene", "cUuid___smene", "nBroj___masine",
        "cOznaka___masine", "cNaziv___masine", "cSifra___masine", "cBarcod___masine", "cUuid___masine",
        "cSef___ime", "cSef___smene", "cRadnik___ime", "cRadnik___smene", "cOznaka___naloga",
        "cBarcod___naloga"};
    ASSERT_EQ(keys.size(), 19u);
    for (std::size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(keys[i].first, expected[i]);
    EXPECT_EQ(rt::as_text(osnovka::INI_READ("C", "KUPON", "cDatum___startasmene", ini_)), "14.12.2026");
    EXPECT_EQ(rt::as_text(osnovka::INI_READ("C", "KUPON", "cDatum___krajasmene", ini_)), "15.12.2026");
    EXPECT_EQ(rt::as_number(osnovka::INI_READ("N", "KUPON", "nBroj___smene", ini_)), 3.0);
    // No slots were given, so the worker name is the default one.
    EXPECT_EQ(rt::TRIM(rt::as_text(osnovka::INI_READ("C", "KUPON", "cRadnik___ime", ini_))), "RUKOVAOC MAŠINOM");
}

// KUPON1.INI that cannot be written: the first key's error box says so, the other
// eighteen keys add nothing.
TEST_F(WorkingContext, AnIniSectionThatCannotBeWrittenIsSaidOnce)
{
    ASSERT_TRUE(app::SMENA_DBF(1, std::string("A")));
    machines({{1, "WDC-001", true, {}}});
    // A folder at the INI path makes every write of the section fail; the start still succeeds and
    // fills the context.
    fs::create_directories(ini_);   // a folder where the file should be
    ASSERT_TRUE(app::START_PROGRAMA_KUPON(ini_));
    long errors = 0;
    // Error boxes are counted over the whole run, so a box from any of the 19 keys would show.
    for (const gui::BoxRecord& b : script().boxes())
        errors += b.kind == gui::BoxKind::Error;
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(rt::ALLTRIM(ctx().oznaka___masine), "WDC-001");
}

TEST_F(WorkingContext, AMissingShiftTableIsFormedFromGroupA)
{
    // No SMENA_DBF call: the start forms the shift table itself, shift 1 of group A, and shows one
    // OK box.
    machines({{1, "WDC-001", true, {}}});
    ASSERT_TRUE(app::START_PROGRAMA_KUPON(ini_));
    EXPECT_TRUE(rt::FILE_EXISTS("SMENA.DBF"));
    EXPECT_EQ(ctx().broj___smene, 1);
    EXPECT_EQ(ctx().grupa___smene, "A");
    ASSERT_EQ(box_texts().size(), 1u);
    EXPECT_EQ(box_texts()[0], "OK|FORMIRANA SMENA RUKOVAOCA MAŠINAMA");
}

TEST_F(WorkingContext, AShiftTableWithoutWorkersGivesNoShiftAndFailsTheCheck)
{
    // Group C has no worker in RADNICI, so the formed table gives shift 0 and no start date.
    ASSERT_TRUE(app::SMENA_DBF(1, std::string("C")));   // nobody in group C
    machines({{1, "WDC-001", true, {}}});
    ASSERT_TRUE(app::START_PROGRAMA_KUPON(ini_));
    EXPECT_EQ(ctx().broj___smene, 0);
    EXPECT_TRUE(ctx().datum___startasmene.empty());
    EXPECT_FALSE(app::KONTROLA_KONFIGURACIONIH_PUBLIC_VARIJABLI(1));
    const std::vector<std::string>& lines = script().boxes().back().lines;
    EXPECT_EQ(lines.at(1), "Datum smene neispravan - dozvoljena godina je 2026");
    EXPECT_EQ(lines.at(2), "Broj smene neispravan - oštećenje baze podataka");
}

TEST_F(WorkingContext, AShiftTableThatCannotBeFormedEndsTheStart)
{
    machines({{1, "WDC-001", true, {}}});
    rt::UseOptions held;
    held.alias = "HELD";
    held.shared = false;
    // RADNICI is held exclusively, so the start cannot form SMENA.DBF and ends, leaving no shift
    // table behind.
    ASSERT_TRUE(rt::USE("RADNICI", held));
    EXPECT_TRUE(app_test::quits([&] { app::START_PROGRAMA_KUPON(ini_); }));
    rt::DBCLOSEALL();
    EXPECT_FALSE(rt::FILE_EXISTS("SMENA.DBF"));
    ASSERT_GE(script().boxes().size(), 2u);
    // The table-not-available box comes right before the final STOP box.
    EXPECT_EQ(script().boxes()[script().boxes().size() - 2].kind, gui::BoxKind::TableNotAvailable);
    EXPECT_EQ(box_texts().back(), "STOP|SMENA.DBF RUKOVAOCA MAŠINAMA NIJE FORMIRANA.\n"
                                  "PONOVO STARTUJ PROGRAM RADI FORMIRANJA SMENE");
    EXPECT_EQ(script().boxes().back().style, "G3");
}

TEST_F(WorkingContext, ATableHeldElsewhereEndsTheStartWithTheNotice)
{
    ASSERT_TRUE(app::SMENA_DBF());
    machines({{1, "WDC-001", true, {}}});
    // Each table in turn is held exclusively, and each start must end with the table-not-available
    // box.
    for (const char* table : {"MASHINE", "SMENA"}) {
        SCOPED_TRACE(table);
        rt::UseOptions held;
        held.alias = "HELD";
        held.shared = false;
        ASSERT_TRUE(rt::USE(table, held));
        EXPECT_TRUE(app_test::quits([&] { app::START_PROGRAMA_KUPON(ini_); }));
        rt::DBCLOSEALL();
        ASSERT_FALSE(script().boxes().empty());
        EXPECT_EQ(script().boxes().back().kind, gui::BoxKind::TableNotAvailable);
    }
    // A Question box is the new-database offer, as the next test shows; a held table must never
    // lead to it.
    for (const auto& b : script().boxes())
        EXPECT_NE(b.kind, gui::BoxKind::Question);   // never the advice to rebuild the database
}

TEST_F(WorkingContext, AMissingMachinesTableOffersANewDatabase)
{
    // No: the program ends, nothing is made.
    script().answer_no("STOP | CRATE NEW DATABASE");
    // SetUp makes no MASHINE.DBF, so each start here asks whether to make a new database.
    EXPECT_TRUE(app_test::quits([&] { app::START_PROGRAMA_KUPON(ini_); }));
    EXPECT_FALSE(rt::FILE_EXISTS("SMENA.DBF"));

    // Yes without the year generator: told, the marker stays.
    rt::MEMOWRIT((program_ / "dbfcontrol").string(), "x");
    script().answer_yes("STOP | CRATE NEW DATABASE");
    EXPECT_TRUE(app_test::quits([&] { app::START_PROGRAMA_KUPON(ini_); }));
    EXPECT_EQ(box_texts().back(), "STOP|GENERATOR POSLOVNE GODINE NIJE UGRAĐEN U OVAJ PROGRAM\n"
                                  "BAZA PODATAKA NIJE NAPRAVLJENA");
    EXPECT_TRUE(fs::exists(program_ / "dbfcontrol"));

    // Yes with the generator: a demo year from group A, the marker erased, restart notice.
    std::vector<std::string> calls;
    // Records each call as kind/warnings/group; returning true lets the start go on to its restart
    // box.
    app::proc().hooks.year_generator = [&](const std::string& kind, bool warnings, const std::string& group) {
        calls.push_back(kind + "/" + (warnings ? "T" : "F") + "/" + group);
        return true;
    };
    // SMENA.DBF is made so the test can see the start erase it before calling the generator.
    ASSERT_TRUE(app::SMENA_DBF());
    script().answer_yes("STOP | CRATE NEW DATABASE");
    EXPECT_TRUE(app_test::quits([&] { app::START_PROGRAMA_KUPON(ini_); }));
    EXPECT_EQ(calls, std::vector<std::string>{"DEMO/F/A"});
    EXPECT_FALSE(rt::FILE_EXISTS("SMENA.DBF"));   // erased before the generator
    EXPECT_FALSE(fs::exists(program_ / "dbfcontrol"));
    EXPECT_EQ(box_texts().back(), "|BAZA PODATAKA JE OBNOVLJENA - RESTARTUJTE PROGRAM");
    // The question is third from the end, before the boxes shown after the generator ran.
    const gui::BoxRecord& question = script().boxes()[script().boxes().size() - 3];
    EXPECT_EQ(question.kind, gui::BoxKind::Question);
    EXPECT_EQ(question.lines.at(0), "BAZA PODATAKA NE POSTOJI ILI JE OŠTEĆENA");
    EXPECT_EQ(question.style, "G3");
}

// What a start finds of a year generation that did not finish: an unfinished new
// database (no ticket in the archive, the generation's file left or the shift table it
// erased never made again) is said and its generation offered; the file of another
// stopped generation is said and removed; a generation running elsewhere (its file held)
// and a finished database are left alone.
TEST_F(WorkingContext, AnUnfinishedYearIsSaidAtTheStart)
{
    // Per case: whether SMENA.DBF exists, the archive's record count or -1, whether the
    // generation's file is left and held, what unfinished_year reports, the box title expected and
    // whether the file remains.
    const struct {
        const char* name;
        bool shift_table;
        int archive;   // -1: no archive; else its records
        bool left_over;
        bool held;
        app::UnfinishedYear found;
        const char* box;   // title of the box shown, "" for none
        bool left_after;
    } cases[] = {
        {"finished", true, 1, false, false, app::UnfinishedYear::None, "", false},
        {"emptied archive", true, 0, false, false, app::UnfinishedYear::None, "", false},
        {"killed in the fill", true, 0, true, false, app::UnfinishedYear::NoTickets, "NEDOVRŠENA BAZA PODATAKA", true},
        {"killed before the fill", false, -1, false, false, app::UnfinishedYear::NoTickets,
         "NEDOVRŠENA BAZA PODATAKA", false},
        {"stopped over an archive", true, 1, true, false, app::UnfinishedYear::LeftOver,
         "NEDOVRŠENO FORMIRANJE ARHIVE", false},
        {"running elsewhere", true, 1, true, true, app::UnfinishedYear::None, "", true},
    };
    // One machines table for all cases; each case first erases the shift table, the archive and
    // the generation's file.
    machines({{1, "WDC-001", true, {}}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rt::FERASE("SMENA.DBF");
        rt::FERASE("KUPON2.DBF");
        rt::FERASE(app::kYearBeingGenerated);
        if (c.shift_table) {
            ASSERT_TRUE(app::SMENA_DBF());
        }
        if (c.archive >= 0)
            app_test::make_table("KUPON2.DBF", app::KUPON_STRUCTURE(),
                                 std::vector<std::vector<rt::Value>>(static_cast<std::size_t>(c.archive),
                                                                     {std::string("B")}));
        if (c.left_over)
            app_test::make_table(app::kYearBeingGenerated, app::KUPON_STRUCTURE(), {{std::string("B")}});
        if (c.held) {
            // An exclusive open under the alias OTHER holds the file, as a generation running in
            // another program would.
            ASSERT_TRUE(rt::USE(app::kYearBeingGenerated, {.alias = "OTHER", .shared = false}));
        }
        EXPECT_EQ(app::unfinished_year(), c.found);
        const std::size_t first = script().boxes().size();
        // Answering no lets the start go on, so START_PROGRAMA_KUPON still returns true.
        if (c.found == app::UnfinishedYear::NoTickets)
            script().answer_no(c.box);   // no: the start goes on
        ASSERT_TRUE(app::START_PROGRAMA_KUPON(ini_));
        script().verify();
        std::vector<std::string> titles;
        // Only boxes of this case whose titles begin with NEDOVRŠEN are collected.
        for (std::size_t i = first; i < script().boxes().size(); ++i)
            if (script().boxes()[i].title.rfind("NEDOVRŠEN", 0) == 0)
                titles.push_back(script().boxes()[i].title);
        EXPECT_EQ(titles, *c.box ? std::vector<std::string>{c.box} : std::vector<std::string>{});
        // Closes the hold of the running-elsewhere case before the file's existence is checked.
        rt::DBCLOSEALL();
        EXPECT_EQ(rt::FILE_EXISTS(app::kYearBeingGenerated), c.left_after);
    }
}

TEST_F(WorkingContext, TheCheckCollectsEveryError)
{
    // Resets the shared context so only the fields set below are filled.
    app::WorkingContext& c = app::proc().ctx;
    c = {};
    c.datum___startasmene = rt::STOD("20261214");
    c.broj___smene = 2;
    c.oznaka___naloga = "NALOG 1";
    c.barcod___naloga = "0088964500019";
    // A 2026 date, shift 2 and a filled order and barcode pass without any box.
    EXPECT_TRUE(app::KONTROLA_KONFIGURACIONIH_PUBLIC_VARIJABLI(1));
    EXPECT_TRUE(script().boxes().empty());

    // Each field made wrong: a 2025 date against the clock's 2026, shift 0, an order of 30 blanks
    // and an empty barcode.
    c.datum___startasmene = rt::STOD("20251231");
    c.broj___smene = 0;
    c.oznaka___naloga = std::string(30, ' ');
    c.barcod___naloga = "";
    // With 2 the check fails without a box; with 1 it shows one box.
    EXPECT_FALSE(app::KONTROLA_KONFIGURACIONIH_PUBLIC_VARIJABLI(2));
    EXPECT_TRUE(script().boxes().empty());
    EXPECT_FALSE(app::KONTROLA_KONFIGURACIONIH_PUBLIC_VARIJABLI(1));
    ASSERT_EQ(script().boxes().size(), 1u);
    const gui::BoxRecord& b = script().boxes()[0];
    EXPECT_EQ(b.title, "ISPRAVITI GREŠKE");
    EXPECT_EQ(b.style, "G1");
    // The heading, then one line per error in the order the fields are checked.
    const std::vector<std::string> lines(b.lines.begin(), b.lines.begin() + 5);
    EXPECT_EQ(lines, (std::vector<std::string>{"G R E Š K E",
                                               "Datum smene neispravan - dozvoljena godina je 2026",
                                               "Broj smene neispravan - oštećenje baze podataka",
                                               "Opis ili Oznaka naloga neispravan - opis nije upisan",
                                               "Barcod proizvodnog naloga neispravan - nije upisan"}));
}

} // namespace
