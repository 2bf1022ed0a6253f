// Our tables are real dBASE III files: independent readers (python's dbfread and dbf,
// shapelib) read what we write, and we read what they write.
#include "test_dbf_support.h"

#include <cstdio>
#include <shapefil.h>

#include "runtime/codepage.h"

using namespace dbf_test;

namespace {

class DbfProof : public TableTest {};

// Runs a shell command and returns everything it printed, read in 4096-byte chunks. A nonzero
// close status is appended to the text, so any comparison with expected output fails and shows the
// code. If the pipe cannot be opened, the result is an empty string.
std::string run(const std::string& cmd)
{
    std::string out;
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p)
        return out;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    // pclose gives the raw wait status of the shell, not the plain exit code.
    const int rc = ::pclose(p);
    if (rc != 0)
        out += "\nexit status " + std::to_string(rc);
    return out;
}

std::string script(const char* name) { return std::string(KUPON_SOURCE_DIR) + "/tests/runtime/python/" + name; }

// The text read_table.py is expected to print: one line per field with its type, width and
// decimals, then one line per record with its deleted flag and its values joined by '|'. The
// deleted BOJA comes after the two live rows. Its empty date and the nil logical print as '-'.
const char* const kThreeRows =
    "field NAZIV_ C 20 0\n"
    "field KOL_ N 12 2\n"
    "field DATUM_ D 8 0\n"
    "field AKTIVAN_ L 1 0\n"
    "rec 0 ŽICA ČELIČNA|12.5000|2026-03-01|T\n"
    "rec 0 Đurđevak šećer|-7.2500|2025-12-31|-\n"
    "rec 1 BOJA|3.0000|-|F\n";

// Writes the three rows kThreeRows describes: non-ASCII names, a negative number, an empty date
// and a nil logical.
void write_three_rows(const std::string& file)
{
    ASSERT_TRUE(rt::DBCREATE(file, small_structure()));
    ASSERT_TRUE(rt::USE(file, {.alias = "", .shared = false}));
    const struct { const char* n; double k; rt::Date d; rt::Value l; } rows[] = {
        {"ŽICA ČELIČNA", 12.5, rt::Date::from_ymd(2026, 3, 1), true},
        {"BOJA", 3, rt::Date(), false},
        {"Đurđevak šećer", -7.25, rt::Date::from_ymd(2025, 12, 31), rt::Value{}},
    };
    for (const auto& r : rows) {
        ASSERT_TRUE(rt::DBAPPEND());
        rt::FIELDPUT("NAZIV_", std::string(r.n));
        rt::FIELDPUT("KOL_", r.k);
        rt::FIELDPUT("DATUM_", r.d);
        rt::FIELDPUT("AKTIVAN_", r.l);
    }
    // Record 2 is BOJA, the only one marked deleted, which gives the 'rec 1' line.
    rt::DBGOTO(2);
    rt::DBDELETE();
    rt::DBCLOSEAREA();
}

} // namespace

TEST_F(DbfProof, PythonReadersReadOurTables)
{
    write_three_rows("NASA");
    const std::string path = (dir_ / "NASA.DBF").string();
    // Both Python libraries must print exactly the same text from the same file.
    EXPECT_EQ(run(std::string(KUPON_PYTHON) + " " + script("read_table.py") + " dbfread " + path), kThreeRows);
    EXPECT_EQ(run(std::string(KUPON_PYTHON) + " " + script("read_table.py") + " dbf " + path), kThreeRows);
}

TEST_F(DbfProof, WeReadPythonTables)
{
    const std::string path = (dir_ / "pyt.dbf").string();
    // The writer script must print nothing and exit with status zero.
    ASSERT_EQ(run(std::string(KUPON_PYTHON) + " " + script("write_table.py") + " " + path), "");
    ASSERT_TRUE(rt::USE("PYT")) << rt::last_error();
    EXPECT_EQ(rt::DBSTRUCT(), small_structure());
    ASSERT_EQ(rt::RECCOUNT(), 3u);
    // Character fields read back padded with blanks to their width of 20.
    EXPECT_EQ(rt::FIELDGET("NAZIV_"), rt::Value(std::string("ŽICA ČELIČNA        ")));
    EXPECT_EQ(rt::FIELDGET("KOL_"), rt::Value(12.5));
    EXPECT_EQ(rt::FIELDGET("DATUM_"), rt::Value(rt::Date::from_ymd(2026, 3, 1)));
    EXPECT_EQ(rt::FIELDGET("AKTIVAN_"), rt::Value(true));
    EXPECT_FALSE(rt::DELETED());
    rt::DBSKIP();
    EXPECT_TRUE(rt::DELETED());
    EXPECT_TRUE(rt::as_date(rt::FIELDGET("DATUM_")).empty());
    rt::DBSKIP();
    EXPECT_EQ(rt::FIELDGET("NAZIV_"), rt::Value(std::string("Đurđevak šećer      ")));
    EXPECT_EQ(rt::FIELDGET("KOL_"), rt::Value(-7.25));
    // And the table stays theirs after we wrote into it.
    ASSERT_TRUE(rt::RLOCK());
    rt::FIELDPUT("KOL_", 8.0);
    rt::DBUNLOCK();
    rt::DBCLOSEAREA();
    const std::string out = run(std::string(KUPON_PYTHON) + " " + script("read_table.py") + " dbf " + path);
    // After our rewrite, the third record must still read in the other library with the new
    // quantity.
    EXPECT_NE(out.find("rec 0 Đurđevak šećer|8.0000|2025-12-31|-"), std::string::npos) << out;
}

TEST_F(DbfProof, ShapelibReadsOurTables)
{
    write_three_rows("NASA");
    DBFHandle h = DBFOpen((dir_ / "NASA.DBF").c_str(), "rb");
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(DBFGetFieldCount(h), 4);
    EXPECT_EQ(DBFGetRecordCount(h), 3);
    char name[12];
    int width = 0, dec = 0;
    // Shapelib counts fields and rows from 0, so field 1 is KOL_. A numeric field with decimals
    // comes back as FTDouble.
    EXPECT_EQ(DBFGetFieldInfo(h, 1, name, &width, &dec), FTDouble);
    EXPECT_STREQ(name, "KOL_");
    EXPECT_EQ(width, 12);
    EXPECT_EQ(dec, 2);
    EXPECT_EQ(DBFGetNativeFieldType(h, 2), 'D');
    // Shapelib returns the stored bytes unchanged, so names must be on disk in cp1250.
    EXPECT_EQ(std::string(DBFReadStringAttribute(h, 0, 0)), rt::to_cp1250("ŽICA ČELIČNA"));
    EXPECT_DOUBLE_EQ(DBFReadDoubleAttribute(h, 2, 1), -7.25);
    // The date is stored as eight digits, year then month then day.
    EXPECT_EQ(std::string(DBFReadStringAttribute(h, 0, 2)), "20260301");
    EXPECT_EQ(std::string(DBFReadLogicalAttribute(h, 0, 3)), "T");
    EXPECT_FALSE(DBFIsRecordDeleted(h, 0));
    EXPECT_TRUE(DBFIsRecordDeleted(h, 1));
    DBFClose(h);
}

TEST_F(DbfProof, WeReadShapelibTables)
{
    DBFHandle h = DBFCreateEx((dir_ / "shp.dbf").c_str(), "LDID/200");
    ASSERT_NE(h, nullptr);
    DBFAddField(h, "NAZIV_", FTString, 20, 0);
    DBFAddField(h, "KOL_", FTDouble, 12, 2);
    DBFAddNativeFieldType(h, "DATUM_", 'D', 8, 0);
    DBFAddField(h, "AKTIVAN_", FTLogical, 1, 0);
    for (int i = 0; i < 3; ++i) {
        DBFWriteStringAttribute(h, i, 0, rt::to_cp1250(i == 0 ? "ŽICA ČELIČNA" : "R" + std::to_string(i)).c_str());
        DBFWriteDoubleAttribute(h, i, 1, 1.25 * i);
        // Row 1 gets eight blanks written raw, which the runtime must read as an empty date.
        DBFWriteAttributeDirectly(h, i, 2, const_cast<char*>(i == 1 ? "        " : "20260301"));
        DBFWriteLogicalAttribute(h, i, 3, i == 0 ? 'T' : 'F');
    }
    DBFMarkRecordDeleted(h, 2, 1);
    DBFClose(h);

    ASSERT_TRUE(rt::USE("SHP")) << rt::last_error();
    // The field types shapelib wrote must map back to exactly our structure.
    EXPECT_EQ(rt::DBSTRUCT(), small_structure());
    EXPECT_EQ(rt::FIELDGET("NAZIV_"), rt::Value(std::string("ŽICA ČELIČNA        ")));
    EXPECT_EQ(rt::FIELDGET("DATUM_"), rt::Value(rt::Date::from_ymd(2026, 3, 1)));
    EXPECT_EQ(rt::FIELDGET("AKTIVAN_"), rt::Value(true));
    // Shapelib row 1 is runtime record 2, whose KOL_ is 1.25 × 1.
    rt::DBGOTO(2);
    EXPECT_EQ(rt::FIELDGET("KOL_"), rt::Value(1.25));
    EXPECT_TRUE(rt::as_date(rt::FIELDGET("DATUM_")).empty());
    rt::DBGOTO(3);
    EXPECT_TRUE(rt::DELETED());
    EXPECT_EQ(rt::FIELDGET("KOL_"), rt::Value(2.5));
}
