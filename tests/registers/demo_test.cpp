/*
 * Checks the rows the demo fills put into the five registers. Each test creates tables with the
 * *_DBF calls, fills them with DEMO_LISTA_*, then reopens a table through open and walks its
 * records by record number or with DBSKIP. The article fill appends to existing rows, while the
 * worker fill replaces them. Machines are filled last, since their rows take order barcodes and
 * worker barcodes from the registers filled before them. The last test keeps each table open and
 * expects the fill to refuse with one box and no change.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "app/barcode_digits.h"
#include "support/app_fixture.h"
#include "registers/articles/articles_demo.h"
#include "registers/articles/articles_table.h"
#include "registers/downtime/downtime_demo.h"
#include "registers/downtime/downtime_table.h"
#include "registers/machines/machines_demo.h"
#include "registers/machines/machines_table.h"
#include "registers/orders/orders_demo.h"
#include "registers/orders/orders_table.h"
#include "registers/workers/workers_demo.h"
#include "registers/workers/workers_open.h"
#include "registers/workers/workers_table.h"
#include "runtime/text.h"

namespace {

using rt::as_text;
using rt::FIELDGET;

// Reads the named field of the current record in the selected area and trims its padding, so blank
// fields compare as "".
std::string text(const char* field) { return rt::TRIM(as_text(FIELDGET(field))); }

class DemoRows : public app_test::DataFolderTest {
protected:
    // Opens a table shared in a new area for reading.
    void open(const std::string& file)
    {
        rt::UseOptions opt;
        // An ASSERT inside a void helper only leaves open. The calling test goes on unless it
        // checks for failure itself.
        ASSERT_TRUE(rt::USE(file, opt)) << rt::last_error();
        rt::DBGOTOP();
    }
    void make_demo_database()
    {
        // Table creation results go unchecked here; only the fills are asserted.
        registers::articles::ARTIKLI_DBF();
        registers::downtime::ZASTOJI_DBF();
        registers::workers::RADNICI_DBF();
        registers::orders::NALOZI_DBF();
        registers::machines::MASHINE_DBF();
        ASSERT_TRUE(registers::articles::DEMO_LISTA_ARTIKALA());
        ASSERT_TRUE(registers::downtime::DEMO_LISTA_ZASTOJA());
        ASSERT_TRUE(registers::workers::DEMO_LISTA_RADNIKA());
        ASSERT_TRUE(registers::orders::DEMO_LISTA_NALOGA());
        ASSERT_TRUE(registers::machines::DEMO_LISTA_MASINA());
    }
};

TEST_F(DemoRows, ArticlesCarryTheirCodesBarcodesAndPrintMarks)
{
    registers::articles::ARTIKLI_DBF();
    ASSERT_TRUE(registers::articles::DEMO_LISTA_ARTIKALA());
    open("SP_ROBE");
    EXPECT_EQ(rt::RECCOUNT(), 22u);
    const char* codes[] = {"10001", "10002", "56502", "56507", "56508", "56513", "56514", "56517",
                           "56519", "57018", "20001", "20002", "20003", "20004", "20005", "20006",
                           "20007", "40001", "40002", "30001", "30002", "10003"};
    for (const char* code : codes) {
        SCOPED_TRACE(code);
        EXPECT_EQ(text("ROBS_"), code);
        const std::string barcode = text("ROBK_");
        // BARCOD pads the code to twelve digits and adds the EAN-13 check digit. For "10001", 1×3
        // + 1×3 = 6, which gives check digit 4 and so record 1's 0000000100014.
        EXPECT_EQ(barcode, app::BARCOD(code));
        EXPECT_TRUE(app_test::ean13_valid(barcode));
        EXPECT_EQ(text("ZNAK_"), "a");
        EXPECT_LE(rt::LEN(text("ROBN_")), 25u);
        rt::DBSKIP();
    }
    // Record numbers follow the fill order of codes: 1 is 10001, 7 is 56514 and 18 is 40001.
    rt::DBGOTO(1);
    EXPECT_EQ(text("ROBK_"), "0000000100014");
    EXPECT_EQ(text("ROBN_"), "SIROVINE: ŽICA 5,5 mm");
    EXPECT_EQ(text("FLAG_"), "o");
    EXPECT_EQ(text("STAT_"), "o");
    EXPECT_EQ(rt::as_number(FIELDGET("CENA_MPR_")), 62500.0);
    EXPECT_EQ(rt::as_number(FIELDGET("PPUP_")), 20.0);
    EXPECT_TRUE(rt::as_date(FIELDGET("DAT0_")).empty());
    rt::DBGOTO(18);
    EXPECT_EQ(text("ROBN_"), "PROIZVOD: VLAKNA  15/1 mm");
    EXPECT_EQ(text("FLAG_"), "");
    EXPECT_EQ(text("MAGS_"), "96");
    rt::DBGOTO(7);
    EXPECT_EQ(rt::as_number(FIELDGET("CENA_NAB_")), 327.57);
    EXPECT_EQ(rt::as_number(FIELDGET("CENA_PRO_")), 327.57);
    rt::DBCLOSEAREA();
    // A second fill appends after the rows already there.
    ASSERT_TRUE(registers::articles::DEMO_LISTA_ARTIKALA());
    // Two fills of 22 rows each leave 44, so the fill does not clear the table first.
    EXPECT_EQ(app_test::read_rows("SP_ROBE").size(), 44u);
}

TEST_F(DemoRows, WorkersAreReplacedByFourGroupsOfFive)
{
    registers::workers::RADNICI_DBF();
    ASSERT_TRUE(registers::workers::DEMO_LISTA_RADNIKA());
    ASSERT_TRUE(registers::workers::DEMO_LISTA_RADNIKA());   // replaces, does not add
    open("RADNICI");
    ASSERT_EQ(rt::RECCOUNT(), 20u);
    // The first record holds worker 23 (barcode …239); worker 1 (…017) follows it.
    EXPECT_EQ(rt::as_number(FIELDGET("RBR_")), 23.0);
    EXPECT_EQ(text("RBARCOD_"), "0000000000239");
    rt::DBSKIP();
    EXPECT_EQ(text("RBARCOD_"), "0000000000017");
    // For every designation and group exactly one operator and one chief name it.
    std::map<std::string, int> naming;
    std::set<std::string> names, uuids;
    for (rt::DBGOTOP(); !rt::EOF_(); rt::DBSKIP()) {
        EXPECT_TRUE(app_test::ean13_valid(text("RBARCOD_")));
        EXPECT_EQ(text("RBARCOD_"), app::BARCOD(rt::STRZERO(rt::as_number(FIELDGET("RBR_")), 5)));
        EXPECT_EQ(rt::as_date(FIELDGET("RDATUM_")), rt::DATE());
        names.insert(text("RNAZIV_"));
        // A surname, one blank and a given name, 8 to 16 letters of the Latin script.
        const std::string name = text("RNAZIV_");
        const std::size_t length = rt::LEN(name);
        EXPECT_TRUE(length >= 8 && length <= 16) << name;
        EXPECT_EQ(std::count(name.begin(), name.end(), ' '), 1) << name;
        uuids.insert(text("UUID_"));
        for (int m = 1; m <= 4; ++m) {
            const std::string machine = text(("MASINA" + std::to_string(m) + "_").c_str());
            if (!machine.empty())
                ++naming[machine + "/" + text("G0_") + "/" + text("O0_")];
        }
    }
    EXPECT_EQ(names.size(), 20u);
    std::string all;
    for (const std::string& n : names)
        all += n;
    // find works on the UTF-8 bytes, so each letter is searched for as a multi-byte substring.
    for (const char* letter : {"ć", "š", "ž"})
        EXPECT_NE(all.find(letter), std::string::npos) << letter;
    EXPECT_EQ(uuids.size(), 20u);
    EXPECT_EQ(naming.size(), 4u * 4u * 2u);
    for (const auto& [key, count] : naming)
        EXPECT_EQ(count, 1) << key;
    rt::DBCLOSEAREA();
    // The register lists them group by group, by name within a group.
    ASSERT_TRUE(registers::workers::START_DBF_NTX_SIFARNIKA());
    EXPECT_EQ(rt::ALIAS(), "SIFARNIK1");
    std::string previous;
    for (rt::DBGOTOP(); !rt::EOF_(); rt::DBSKIP()) {
        // The fields are joined untrimmed, so G0_ keeps a fixed width and the string comparison
        // orders by group first, then by name.
        const std::string key = as_text(FIELDGET("G0_")) + as_text(FIELDGET("RNAZIV_"));
        EXPECT_LE(previous, key);
        previous = key;
    }
}

TEST_F(DemoRows, OrdersAndDowntimeReasons)
{
    registers::orders::NALOZI_DBF();
    registers::downtime::ZASTOJI_DBF();
    ASSERT_TRUE(registers::orders::DEMO_LISTA_NALOGA());
    ASSERT_TRUE(registers::downtime::DEMO_LISTA_ZASTOJA());
    open("NALOZI");
    const char* barcodes[] = {"0088964500019", "0088964500026", "0088964599990"};
    const char* numbers[] = {"X96-0001", "X96-0002", "X96-9999"};
    ASSERT_EQ(rt::RECCOUNT(), 3u);
    for (int i = 0; i < 3; ++i, rt::DBSKIP()) {
        EXPECT_EQ(text("NALOGB_"), barcodes[i]);
        EXPECT_TRUE(app_test::ean13_valid(barcodes[i]));
        EXPECT_EQ(text("NALOG_"), numbers[i]);
        EXPECT_FALSE(text("NALOGO_").empty());
        EXPECT_TRUE(rt::as_date(FIELDGET("DATUMPP_")).empty());
    }
    rt::DBGOTO(3);
    EXPECT_EQ(text("NALOGO_"), "(GP) GOTOVI PROIZVODI Serbia");
    EXPECT_EQ(text("UUID_"), "10c29145-eeec-40ce-812f-7510bf907486");
    EXPECT_EQ(rt::as_date(FIELDGET("DATUMZ_")), rt::STOD("20230701"));
    rt::DBCLOSEAREA();

    open("ZASTOJI");
    ASSERT_EQ(rt::RECCOUNT(), 14u);
    // The reasons carry inventory codes 00001 to 00014 in record order, each with the barcode
    // derived from it.
    for (int n = 1; n <= 14; ++n, rt::DBSKIP()) {
        EXPECT_EQ(text("ZBRINV_"), rt::STRZERO(n, 5));
        EXPECT_EQ(text("ZBARCOD_"), app::BARCOD(rt::STRZERO(n, 5)));
        EXPECT_TRUE(app_test::ean13_valid(text("ZBARCOD_")));
    }
    rt::DBGOTO(5);
    EXPECT_EQ(text("ZNAZIV_"), "Zastoj zbog Nestanka vode za hlađenje");
    rt::DBGOTO(14);
    EXPECT_EQ(text("ZNAZIV_"), "KRAJ ZASTOJA");
}

TEST_F(DemoRows, MachinesTakeTheFirstOrdersAndTheirCrews)
{
    make_demo_database();
    open("MASHINE");
    ASSERT_EQ(rt::RECCOUNT(), 4u);
    const char* designations[] = {"WDC-001", "M1/ZSW", "M1/SA", "M1/ZS1"};
    const char* barcodes[] = {"0000000001113", "0000000002226", "0000000003339", "0000000004442"};
    const char* orders[] = {"0088964500019", "0088964500026", "0088964599990", ""};
    const char* names[] = {"Mašina Wire Drawing Calibrator", "Mašina za čelična vlakna Valov-Grif-Ravna",
                           "Mašina za proizvodnju mikro vlakana", "Mašina za proizvodnju čeličnih abraziva"};
    for (int i = 0; i < 4; ++i, rt::DBSKIP()) {
        SCOPED_TRACE(designations[i]);
        EXPECT_EQ(rt::as_number(FIELDGET("REBROJ_")), i + 1.0);
        EXPECT_EQ(text("OZNAKA_"), designations[i]);
        // Inventory codes are 111 times the record number: 00111, 00222, 00333, 00444. Only three
        // orders exist, so the fourth machine has none.
        EXPECT_EQ(text("MBRINV_"), rt::STRZERO(111.0 * (i + 1), 5));
        EXPECT_EQ(text("MBARCOD_"), barcodes[i]);
        EXPECT_EQ(text("MNAZIV_"), names[i]);
        EXPECT_EQ(rt::as_date(FIELDGET("MDATUM_")), rt::DATE());
        EXPECT_EQ(text("UUID_").size(), 36u);
        EXPECT_EQ(rt::as_logical(FIELDGET("FLAG_")), i == 0);
        EXPECT_EQ(text("NALOGB_"), orders[i]);
        // Every group has its operator (odd slot) and its chief (even slot).
        for (int slot = 1; slot <= 8; ++slot) {
            const std::string d = std::to_string(slot);
            // Slots pair up by group: 1–2 are A, 3–4 B, 5–6 C and 7–8 D. The odd slot holds "R"
            // and the even slot "S".
            EXPECT_EQ(text(("G" + d + "_").c_str()), std::string(1, static_cast<char>('A' + (slot - 1) / 2)));
            EXPECT_EQ(text(("O" + d + "_").c_str()), slot % 2 ? "R" : "S");
            EXPECT_TRUE(app_test::ean13_valid(text(("S" + d + "_").c_str())));
        }
    }
    rt::DBGOTO(1);
    EXPECT_EQ(text("S1_"), "0000000000017");   // worker 1, operator of WDC-001 in group A
    EXPECT_EQ(text("S2_"), "0000000000239");   // worker 23, the chief of group A
}

TEST_F(DemoRows, AFillThatCannotHaveItsTableExclusiveChangesNothing)
{
    make_demo_database();
    // Pairs each table file with the fill function that writes it, so one loop can try every fill
    // against a held table.
    const struct {
        const char* file;
        bool (*fill)(const std::string&);
    } fills[] = {
        {"SP_ROBE", registers::articles::DEMO_LISTA_ARTIKALA},
        {"RADNICI", registers::workers::DEMO_LISTA_RADNIKA},
        {"NALOZI", registers::orders::DEMO_LISTA_NALOGA},
        {"ZASTOJI", registers::downtime::DEMO_LISTA_ZASTOJA},
        {"MASHINE", registers::machines::DEMO_LISTA_MASINA},
    };
    for (const auto& f : fills) {
        SCOPED_TRACE(f.file);
        const std::size_t before = app_test::read_rows(f.file).size();
        open(f.file);
        const std::size_t boxes = script().boxes().size();
        // open keeps the table in use, so the fill returns false and adds exactly one
        // TableNotAvailable box. DBCLOSEALL then frees the file before its rows are counted again.
        EXPECT_FALSE(f.fill(f.file));
        ASSERT_EQ(script().boxes().size(), boxes + 1);
        EXPECT_EQ(script().boxes().back().kind, gui::BoxKind::TableNotAvailable);
        rt::DBCLOSEALL();
        EXPECT_EQ(app_test::read_rows(f.file).size(), before);
    }
}

} // namespace
