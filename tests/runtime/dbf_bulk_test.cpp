// Bulk work: structure, copy structure, copy to, append from, total.
#include "test_dbf_support.h"

#include "runtime/files.h"
#include "runtime/text.h"

using namespace dbf_test;

namespace {

// Each test starts from SP_ROBE as SetUp leaves it: four rows in small_structure, the second
// marked deleted, and the table closed so each test opens it its own way.
class DbfBulk : public TableTest {
protected:
    void SetUp() override
    {
        TableTest::SetUp();
        ASSERT_TRUE(rt::DBCREATE("SP_ROBE", small_structure()));
        ASSERT_TRUE(rt::USE("SP_ROBE", {.alias = "", .shared = false}));
        const struct { const char* n; double k; bool deleted; } rows[] = {
            {"ŽICA ČELIČNA", 12.5, false}, {"BOJA", 3, true}, {"ŽICA ČELIČNA", 1, false}, {"LAK", 7, false},
        };
        for (const auto& r : rows) {
            ASSERT_TRUE(rt::DBAPPEND());
            rt::FIELDPUT("NAZIV_", std::string(r.n));
            rt::FIELDPUT("KOL_", r.k);
            // The day is the quantity cut to an int, so 12.5 gives 12 January and the other rows
            // give days 3, 1 and 7.
            rt::FIELDPUT("DATUM_", rt::Date::from_ymd(2026, 1, int(r.k)));
            if (r.deleted)
                rt::DBDELETE();
        }
        rt::DBCLOSEAREA();
    }

    // Walks the current area from top to end, trimming each name and marking a deleted record with
    // a trailing asterisk.
    static std::vector<std::string> names()
    {
        std::vector<std::string> out;
        for (rt::DBGOTOP(); !rt::EOF_(); rt::DBSKIP())
            out.push_back(rt::TRIM(rt::as_text(rt::FIELDGET("NAZIV_"))) + (rt::DELETED() ? "*" : ""));
        return out;
    }
};

} // namespace

TEST_F(DbfBulk, CopyToTakesFieldsConditionAndDeleteMarks)
{
    ASSERT_TRUE(rt::USE("SP_ROBE"));
    ASSERT_TRUE(rt::COPY_TO("ALL"));
    // The field list is matched without regard to case and sets the copy's field order; KOL_ > 2
    // keeps 12.5, 3 and 7, and the deleted BOJA row goes along with its mark.
    ASSERT_TRUE(rt::COPY_TO("SOME", {"kol_", "NAZIV_"}, [] { return rt::as_number(rt::FIELDGET("KOL_")) > 2; }));
    ASSERT_TRUE(rt::COPY_TO("NONE", {}, [] { return false; }));
    // A field the table lacks fails the copy, puts the field's name in last_error and leaves no
    // file behind.
    EXPECT_FALSE(rt::COPY_TO("BAD", {"NEMA"}));
    EXPECT_NE(rt::last_error().find("NEMA"), std::string::npos);
    EXPECT_FALSE(fs::exists("BAD.DBF"));

    ASSERT_TRUE(rt::USE("ALL"));
    EXPECT_EQ(names(), (std::vector<std::string>{"ŽICA ČELIČNA", "BOJA*", "ŽICA ČELIČNA", "LAK"}));
    EXPECT_EQ(rt::DBSTRUCT(), small_structure());
    ASSERT_TRUE(rt::USE("SOME"));
    EXPECT_EQ(rt::DBSTRUCT(), (rt::Structure{{"KOL_", 'N', 12, 2}, {"NAZIV_", 'C', 20, 0}}));
    EXPECT_EQ(names(), (std::vector<std::string>{"ŽICA ČELIČNA", "BOJA*", "LAK"}));
    ASSERT_TRUE(rt::USE("NONE"));
    EXPECT_EQ(rt::RECCOUNT(), 0u);
    // A condition that accepts nothing still yields a table with the full structure.
    EXPECT_EQ(rt::DBSTRUCT(), small_structure());
}

TEST_F(DbfBulk, CopyToFollowsTheOrderAndTheFilter)
{
    ASSERT_TRUE(rt::USE("SP_ROBE"));
    ASSERT_TRUE(rt::INDEX_ON("NAZIV_", "SP_ROBEN")) << rt::last_error();
    // The copy follows the NAZIV_ index, and the filter drops the deleted BOJA, so LAK comes first
    // and only three rows arrive.
    rt::DBSETFILTER([] { return !rt::DELETED(); });
    ASSERT_TRUE(rt::COPY_TO("SORTED"));
    ASSERT_TRUE(rt::USE("SORTED"));
    EXPECT_EQ(names(), (std::vector<std::string>{"LAK", "ŽICA ČELIČNA", "ŽICA ČELIČNA"}));
}

TEST_F(DbfBulk, AppendFromMatchesFieldsByNameAndConverts)
{
    // Fields are paired by name: KOL_ is text here, NAZIV_ is narrower than in the source, NOVO_
    // has no source field and DATUM_ keeps its type.
    ASSERT_TRUE(rt::DBCREATE("NOVA", {{"KOL_", 'C', 6, 0},
                                      {"NAZIV_", 'C', 4, 0},
                                      {"NOVO_", 'N', 5, 0},
                                      {"DATUM_", 'D', 8, 0}}));
    ASSERT_TRUE(rt::USE("NOVA", {.alias = "", .shared = false}));
    // The condition drops the row with KOL_ 1, so three of the four arrive, the deleted one among
    // them.
    ASSERT_TRUE(rt::APPEND_FROM("SP_ROBE", [] { return rt::as_number(rt::FIELDGET("KOL_")) != 1; }))
        << rt::last_error();
    EXPECT_EQ(rt::ALIAS(), "NOVA");
    EXPECT_EQ(rt::RECCOUNT(), 3u);
    // The source is open only for the append, and NOVA stays the current area afterwards.
    EXPECT_FALSE(rt::USED("SP_ROBE"));
    rt::DBGOTOP();
    // A number put into a text field is written left-aligned, so 12.5 becomes "12.5" padded to six
    // characters.
    EXPECT_EQ(rt::FIELDGET("KOL_"), rt::Value(std::string("12.5  ")));
    // The value is cut to the field's four characters, which hold ŽICA although it takes five
    // bytes in UTF-8.
    EXPECT_EQ(rt::FIELDGET("NAZIV_"), rt::Value(std::string("ŽICA")));
    // A field with no source counterpart gets its type's empty value, 0 for a number.
    EXPECT_EQ(rt::FIELDGET("NOVO_"), rt::Value(0.0));
    EXPECT_EQ(rt::FIELDGET("DATUM_"), rt::Value(rt::Date::from_ymd(2026, 1, 12)));
    rt::DBSKIP();
    // The second record is BOJA, whose deletion mark was carried across.
    EXPECT_TRUE(rt::DELETED());

    // The structure rebuild's road: the old records come back into a wider table.
    rt::DBCLOSEALL();
    ASSERT_TRUE(rt::USE("SP_ROBE", {.alias = "AAA"}));
    // The old records go to a file with an explicit extension, the table is made again with NAZIV_
    // widened to 30 and a new NOVO_ field, and the records are appended back with their marks.
    ASSERT_TRUE(rt::COPY_TO("SP_ROBE.XXX"));
    rt::DBCLOSEAREA();
    rt::Structure wider = small_structure();
    wider[0].len = 30;
    wider.push_back({"NOVO_", 'C', 3, 0});
    ASSERT_TRUE(rt::DBCREATE("SP_ROBE", wider));
    ASSERT_TRUE(rt::USE("SP_ROBE", {.alias = "AAA"}));
    ASSERT_TRUE(rt::APPEND_FROM("SP_ROBE.XXX"));
    EXPECT_EQ(names(), (std::vector<std::string>{"ŽICA ČELIČNA", "BOJA*", "ŽICA ČELIČNA", "LAK"}));

    // A source that does not exist fails with its name in last_error and leaves AAA as the current
    // area.
    EXPECT_FALSE(rt::APPEND_FROM("NEMA"));
    EXPECT_NE(rt::last_error().find("NEMA"), std::string::npos);
    EXPECT_EQ(rt::ALIAS(), "AAA");

    // A table appended to itself doubles once.
    ASSERT_TRUE(rt::APPEND_FROM("SP_ROBE"));
    // Only the four records present when the append starts are added, so the count goes from 4 to
    // 8.
    EXPECT_EQ(rt::RECCOUNT(), 8u);
    // A condition that fails leaves no area behind.
    EXPECT_THROW(rt::APPEND_FROM("SP_ROBE.XXX", []() -> bool { throw std::runtime_error("x"); }), std::runtime_error);
    // After the condition throws, AAA is still current, no area named APPEND_FROM_2 remains and no
    // record was added.
    EXPECT_EQ(rt::ALIAS(), "AAA");
    EXPECT_EQ(rt::AREA("APPEND_FROM_2"), 0);
    EXPECT_EQ(rt::RECCOUNT(), 8u);
}

TEST_F(DbfBulk, TotalKeepsTheFirstRowOfEachKey)
{
    ASSERT_TRUE(rt::USE("SP_ROBE"));
    // Rows are grouped by NAZIV_ over the whole table, so the two ŽICA rows merge into one
    // although BOJA lies between them.
    ASSERT_TRUE(rt::TOTAL_ON([] { return rt::FIELDGET("NAZIV_"); }, "TOTALI"));
    ASSERT_TRUE(rt::USE("TOTALI"));
    EXPECT_EQ(names(), (std::vector<std::string>{"ŽICA ČELIČNA", "BOJA*", "LAK"}));
    rt::DBGOTOP();
    // The kept row holds the first row's KOL_, 12.5, not the sum 13.5.
    EXPECT_EQ(rt::FIELDGET("KOL_"), rt::Value(12.5));
}

// Chosen records copied whole into a new table that is left open: made in one write in the
// temporary folder, made and filled the usual way elsewhere or over a file already there;
// the same table, bytes and all, either way.
TEST_F(DbfBulk, ChosenRecordsAreCopiedIntoATableLeftOpen)
{
    fs::create_directories("scratch");
    rt::set_scratch_folder(fs::weakly_canonical("scratch"));
    // OLD.DBF holds no table, so the third case must write over a file that would not open.
    write_file("scratch/OLD.DBF", "not a table");
    struct Case {
        std::string file;
        std::string bytes_file;
    };
    const Case cases[] = {
        {(fs::weakly_canonical("scratch") / "LD1").string(), "scratch/LD1.DBF"},   // made at once
        {"KOPIJA", "KOPIJA.DBF"},                                                   // outside it
        {(fs::weakly_canonical("scratch") / "OLD").string(), "scratch/OLD.DBF"},    // a file was there
    };
    std::vector<std::string> bytes;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(rt::USE("SP_ROBE", {.alias = "", .shared = false}));
        const int source = rt::SELECT();
        // Records are copied in the listed order 4, 2, 1, giving LAK, BOJA with its mark, then
        // ŽICA, and the copy becomes the current area on record 1.
        ASSERT_TRUE(rt::COPY_RECORDS_TO(c.file, {4, 2, 1}, {.alias = "LISTA", .shared = false})) << rt::last_error();
        EXPECT_EQ(rt::ALIAS(), "LISTA");
        EXPECT_NE(rt::SELECT(), source);
        EXPECT_EQ(rt::RECNO(), 1u);
        EXPECT_EQ(names(), (std::vector<std::string>{"LAK", "BOJA*", "ŽICA ČELIČNA"}));
        EXPECT_EQ(rt::DBSTRUCT(), small_structure());
        // Held exclusive, written and read back through its buffers.
        EXPECT_FALSE(rt::USE(c.file, {.alias = "DRUGI", .shared = true, .readonly = true, .new_area = true}));
        ASSERT_TRUE(rt::SELECT("LISTA"));
        rt::DBGOTO(2);
        rt::FIELDPUT("NAZIV_", std::string("ČETKA"));
        ASSERT_TRUE(rt::DBAPPEND());
        rt::FIELDPUT("NAZIV_", std::string("NOVO"));
        EXPECT_EQ(names(), (std::vector<std::string>{"LAK", "ČETKA*", "ŽICA ČELIČNA", "NOVO"}));
        rt::DBCLOSEALL();
        // Each copy is closed before its file is read, so the three byte strings can be compared.
        bytes.push_back(read_file(c.bytes_file));
    }
    EXPECT_EQ(bytes[1], bytes[0]);
    EXPECT_EQ(bytes[2], bytes[0]);

    // Nothing opened when the alias is taken; a record that is not there is refused.
    ASSERT_TRUE(rt::USE("SP_ROBE", {.alias = "LISTA", .shared = false}));
    EXPECT_FALSE(rt::COPY_RECORDS_TO((fs::weakly_canonical("scratch") / "LD2").string(), {1}, {.alias = "LISTA"}));
    EXPECT_NE(rt::last_error().find("LISTA"), std::string::npos);
    ASSERT_TRUE(rt::SELECT("LISTA"));
    // Record 9 is not in the four-row table, so the call creates neither a file nor an L3 area.
    EXPECT_FALSE(rt::COPY_RECORDS_TO((fs::weakly_canonical("scratch") / "LD3").string(), {9}, {.alias = "L3"}));
    EXPECT_FALSE(fs::exists("scratch/LD3.DBF"));
    EXPECT_FALSE(rt::USED("L3"));
    rt::DBCLOSEALL();
    // The scratch folder is set back to empty for the tests that follow.
    rt::set_scratch_folder({});
}

TEST_F(DbfBulk, CopiesOfForeignTablesCarryMemoPointersAndTheMemoFile)
{
    // Each hand-made record is a deletion byte, a ten-digit memo pointer and a five-character
    // code.
    const std::string r1 = std::string(" ") + "0000000004" + "ART1 ";
    const std::string r2 = std::string(" ") + "0000000009" + "ART2 ";
    write_file("OS_01.DBF", hand_table(0x83, 0xC8, {{"OPIS_", 'M', 10, 0}, {"ROBS_", 'C', 5, 0}}, {r1, r2}, 2));
    write_file("os_01.dbt", std::string(512 * 10, 'm'));
    ASSERT_TRUE(rt::USE("OS_01"));
    ASSERT_TRUE(rt::COPY_TO("KOPIJA", {}, [] { return rt::as_text(rt::FIELDGET("ROBS_")) == "ART2 "; }))
        << rt::last_error();
    // The copy's memo file must match the source's lowercase-named one byte for byte, so the
    // copied pointer still finds its text.
    EXPECT_EQ(read_file("KOPIJA.DBT"), read_file("os_01.dbt"));
    // COPY_STRUCTURE refuses a structure with a memo field and names that field in last_error.
    EXPECT_FALSE(rt::COPY_STRUCTURE("PRAZNA"));   // an empty table cannot carry memo pointers
    EXPECT_NE(rt::last_error().find("OPIS_"), std::string::npos);
    ASSERT_TRUE(rt::USE("KOPIJA"));
    EXPECT_EQ(rt::DBSTRUCT(), (rt::Structure{{"OPIS_", 'M', 10, 0}, {"ROBS_", 'C', 5, 0}}));
    ASSERT_EQ(rt::RECCOUNT(), 1u);
    // The memo field reads back as its raw pointer text, the second record's 0000000009.
    EXPECT_EQ(rt::FIELDGET("OPIS_"), rt::Value(std::string("0000000009")));
    // The copy keeps the source's first header byte, 0x83.
    EXPECT_EQ(static_cast<unsigned char>(read_file("KOPIJA.DBF")[0]), 0x83);
}

TEST_F(DbfBulk, LongClipperTextFieldsAreReadAndCopied)
{
    // Clipper keeps the high byte of a text field's length in the decimals byte.
    std::string b = hand_table(0x03, 0xC8, {{"OPIS_", 'C', 300 % 256, 300 / 256}}, {" " + std::string(299, 'x') + "y"}, 1);
    b[10] = static_cast<char>(301 % 256);   // the record: deletion byte and 300 characters
    b[11] = static_cast<char>(301 / 256);
    write_file("DUGI.DBF", b);
    ASSERT_TRUE(rt::USE("DUGI")) << rt::last_error();
    // The reader joins the two bytes back into a length of 300 with 0 decimals, and the copy keeps
    // that form.
    EXPECT_EQ(rt::DBSTRUCT(), (rt::Structure{{"OPIS_", 'C', 300, 0}}));
    EXPECT_EQ(rt::as_text(rt::FIELDGET("OPIS_")).back(), 'y');
    ASSERT_TRUE(rt::COPY_TO("DUGI2")) << rt::last_error();
    ASSERT_TRUE(rt::USE("DUGI2"));
    EXPECT_EQ(rt::DBSTRUCT(), (rt::Structure{{"OPIS_", 'C', 300, 0}}));
    EXPECT_EQ(rt::FIELDGET("OPIS_"), rt::Value(std::string(299, 'x') + "y"));
}
