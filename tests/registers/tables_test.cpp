/*
 * Tests the table definitions of the five registers. Each define call must create its DBF under
 * the register's own name with the listed fields, and a second call must leave a table that
 * already has that layout alone. A table in an older layout is upgraded and keeps its rows. A file
 * that is not a table at all ends the program with the register's own error box. kTables holds
 * each file's define call, its field list in the text form parse_structure reads, and the text and
 * title of that box.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "support/app_fixture.h"
#include "registers/articles/articles_table.h"
#include "registers/downtime/downtime_table.h"
#include "registers/machines/machines_table.h"
#include "registers/orders/orders_table.h"
#include "registers/workers/workers_table.h"
#include "runtime/files.h"
#include "runtime/text.h"

namespace {

using app_test::parse_structure;
using app_test::structure_of;

// One register table: its file, its define call, its expected fields, and the text and title of
// the box shown when the table cannot be made ready.
struct TableCase {
    const char* file;
    // The name argument does not choose the file created: given DRUGO.DBF the first test still
    // finds t.file and no DRUGO.DBF, and the last test passes an empty name.
    std::function<bool(const std::string&)> define;
    const char* fields;
    const char* damaged_text;
    const char* damaged_title;
};

// Fields as "NAME TYPE LENGTH DECIMALS" joined by semicolons: 10 leading fields, then R, S, O and
// G for each of slots 1 to 8, then two fields, so 10 + 8×4 + 2 = 44, the count checked below.
const char* const kMachines =
    "MBRINV_ C 5 0; MBARCOD_ C 13 0; MNAZIV_ C 50 0; MDATUM_ D 8 0; ZUVA_ N 7 0; UUID_ C 36 0;"
    "FLAG_ L 1 0; ZNAK_ C 1 0; OZNAKA_ C 10 0; REBROJ_ N 1 0;"
    "R1_ C 50 0; S1_ C 13 0; O1_ C 1 0; G1_ C 1 0; R2_ C 50 0; S2_ C 13 0; O2_ C 1 0; G2_ C 1 0;"
    "R3_ C 50 0; S3_ C 13 0; O3_ C 1 0; G3_ C 1 0; R4_ C 50 0; S4_ C 13 0; O4_ C 1 0; G4_ C 1 0;"
    "R5_ C 50 0; S5_ C 13 0; O5_ C 1 0; G5_ C 1 0; R6_ C 50 0; S6_ C 13 0; O6_ C 1 0; G6_ C 1 0;"
    "R7_ C 50 0; S7_ C 13 0; O7_ C 1 0; G7_ C 1 0; R8_ C 50 0; S8_ C 13 0; O8_ C 1 0; G8_ C 1 0;"
    "NALOGO_ C 30 0; NALOGB_ C 13 0";

const TableCase kTables[] = {
    {"SP_ROBE.DBF", [](const std::string& n) { return registers::articles::ARTIKLI_DBF(n); },
     "GRUP_ C 2 0; ROBS_ C 5 0; ROBN_ C 25 0; ROBK_ C 25 0; MERA_ C 3 0; TARI_ C 1 0; PPUP_ N 5 1;"
     "PPAP_ N 10 2; CENA_FAK_ N 13 2; CENA_NAB_ N 13 2; CENA_VPR_ N 13 2; CENA_MPR_ N 13 2;"
     "CENA_DEV_ N 13 2; ZALI_ N 15 3; DAT0_ D 8 0; MAGS_ C 2 0; ZNAK_ C 1 0; FLAG_ C 1 0; STAT_ C 1 0;"
     "CENA_PRO_ N 13 3; OSNO_AKC_ N 13 3; ROK_ N 3 0; DOBS_ C 4 0; DOBK_ C 25 0; VEZA_ C 15 0;"
     "NAME_ C 200 0",
     "OŠTEĆENA JE LISTA ARTIKALA\nPONOVO STARTUJ PROGRAM", "OŠTEĆENA LISTA ARTIKALA"},
    {"RADNICI.DBF", [](const std::string& n) { return registers::workers::RADNICI_DBF(n); },
     "RBR_ N 4 0; RBARCOD_ C 13 0; RNAZIV_ C 50 0; RDATUM_ D 8 0; ZUVA_ N 7 0; UUID_ C 36 0;"
     "FLAG_ L 1 0; ZNAK_ C 1 0; O0_ C 1 0; G0_ C 1 0; MASINA1_ C 10 0; MASINA2_ C 10 0;"
     "MASINA3_ C 10 0; MASINA4_ C 10 0",
     "OŠTEĆENA JE LISTA RADNIKA\nPONOVO STARTUJ PROGRAM", "OŠTEĆENA LISTA RADNIKA"},
    {"NALOZI.DBF", [](const std::string& n) { return registers::orders::NALOZI_DBF(n); },
     "NALOGO_ C 30 0; NALOGB_ C 13 0; NALOG_ C 12 0; DATUM_ D 8 0; DATUMP_ D 8 0; DATUMZ_ D 8 0;"
     "DATUMPP_ D 8 0; DATUMZZ_ D 8 0; ZUVA_ N 7 0; UUID_ C 36 0; FLAG_ L 1 0; ZNAK_ C 1 0",
     "OŠTEĆENA JE LISTA NALOGA\nPONOVO STARTUJ PROGRAM", "OŠTEĆENA LISTA NALOGA"},
    {"ZASTOJI.DBF", [](const std::string& n) { return registers::downtime::ZASTOJI_DBF(n); },
     "ZBRINV_ C 5 0; ZBARCOD_ C 25 0; ZNAZIV_ C 50 0; ZDATUM_ D 8 0; ZUVA_ N 7 0; UUID_ C 36 0;"
     "FLAG_ L 1 0; ZNAK_ C 1 0",
     "OŠTEĆENA JE LISTA ZASTOJA\nPONOVO STARTUJ PROGRAM", "OŠTEĆENA LISTA ZASTOJA"},
    {"MASHINE.DBF", [](const std::string& n) { return registers::machines::MASHINE_DBF(n); },
     kMachines, "OŠTEĆENA JE LISTA MAŠINA\nPONOVO STARTUJ PROGRAM", "OŠTEĆENA LISTA MAŠINA"},
};

class RegisterTables : public app_test::DataFolderTest {};

TEST_F(RegisterTables, EachIsCreatedUnderItsOwnNameWithItsFields)
{
    for (const TableCase& t : kTables) {
        SCOPED_TRACE(t.file);
        // The first call creates the table and reports success.
        EXPECT_TRUE(t.define("DRUGO.DBF"));
        EXPECT_FALSE(rt::FILE_EXISTS("DRUGO.DBF"));
        EXPECT_EQ(structure_of(t.file), parse_structure(t.fields));
        // A second call finds the table in its layout and leaves it alone.
        EXPECT_TRUE(t.define(t.file));
        EXPECT_FALSE(rt::FILE_EXISTS(rt::STRTRAN(t.file, ".DBF", ".XXX")));
    }
    EXPECT_EQ(parse_structure(kMachines).size(), 44u);
    // None of the ten define calls may show a box.
    EXPECT_TRUE(box_texts().empty());
}

// An old three-field RADNICI with one row. After the upgrade, RBR_ is column 0, RNAZIV_ is column
// 2 and G0_ is column 9 of the new layout.
TEST_F(RegisterTables, AnOldLayoutIsUpgradedWithItsRows)
{
    app_test::make_table("RADNICI.DBF", parse_structure("RBR_ N 4 0; RNAZIV_ C 40 0; G0_ C 1 0"),
                         {{23.0, std::string("Petrović Marko"), std::string("A")}});
    EXPECT_TRUE(registers::workers::RADNICI_DBF());
    const auto rows = app_test::read_rows("RADNICI.DBF");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rt::as_number(rows[0][0]), 23.0);
    // TRIM is needed because the name was copied into a wider field, 40 to 50 characters, and
    // comes back padded.
    EXPECT_EQ(rt::TRIM(rt::as_text(rows[0][2])), "Petrović Marko");
    EXPECT_EQ(rt::as_text(rows[0][9]), "A");
    // The upgrade keeps the old file beside the new one as RADNICI.XXX.
    EXPECT_TRUE(rt::FILE_EXISTS("RADNICI.XXX"));
}

TEST_F(RegisterTables, ATableThatCannotBeMadeReadyEndsTheProgramWithItsOwnMessage)
{
    for (const TableCase& t : kTables) {
        SCOPED_TRACE(t.file);
        // A file that is no table (one held by another program is only unavailable).
        std::ofstream(t.file) << "not a table";
        // quits passes only if define ends the program instead of returning.
        EXPECT_TRUE(app_test::quits([&] { t.define(""); }));
        // Closes whatever the failed define left open before the next table is tried.
        rt::DBCLOSEALL();
        ASSERT_FALSE(script().boxes().empty());
        const gui::BoxRecord& last = script().boxes().back();
        EXPECT_EQ(last.kind, gui::BoxKind::Error);
        EXPECT_EQ(last.text(), t.damaged_text);
        EXPECT_EQ(last.title, t.damaged_title);
        // The error box must use style G3, as well as the register's own text and title.
        EXPECT_EQ(last.style, "G3");
    }
}

} // namespace
