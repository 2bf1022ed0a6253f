// Work areas: numbering, aliases, select and restore, and the share modes of an open.
#include "test_dbf_support.h"

#include "runtime/filelock.h"
#include "runtime/files.h"

using namespace dbf_test;

namespace {

// Each test starts with three tables of small_structure(), named KUPON1, SMENA and RADNICI and
// none of them open, so the tests only open them and never create them first.
class DbfWorkArea : public TableTest {
protected:
    void SetUp() override
    {
        TableTest::SetUp();
        ASSERT_TRUE(rt::DBCREATE("KUPON1", small_structure()));
        ASSERT_TRUE(rt::DBCREATE("SMENA", small_structure()));
        ASSERT_TRUE(rt::DBCREATE("RADNICI", small_structure()));
    }
};

// A forked child inherits the parent's areas: its own opens take another alias.
rt::UseOptions shared_open() { return {.alias = "CHILD"}; }
// The parent uses this too, after closing A2; the alias CHILD differs from A1 and A2, so a refusal
// comes from the share mode and not from a taken alias.
rt::UseOptions exclusive_open() { return {.alias = "CHILD", .shared = false}; }

} // namespace

// Trace: KUPON1 takes 1, SMENA 2 and RADNICI 3; closing area 1 frees it, so the next open takes 1
// again rather than 4.
TEST_F(DbfWorkArea, AreasTakeTheLowestFreeNumberAndAliasesDefaultToTheName)
{
    ASSERT_TRUE(rt::USE("kupon1"));
    EXPECT_EQ(rt::SELECT(), 1);
    EXPECT_EQ(rt::ALIAS(), "KUPON1");
    ASSERT_TRUE(rt::USE("SMENA", {.alias = "sifarnik1"}));
    EXPECT_EQ(rt::SELECT(), 2);
    EXPECT_EQ(rt::ALIAS(), "SIFARNIK1");
    ASSERT_TRUE(rt::USE("RADNICI"));
    EXPECT_EQ(rt::SELECT(), 3);

    rt::SELECT(1);
    rt::DBCLOSEAREA();
    EXPECT_FALSE(rt::USED());
    EXPECT_EQ(rt::ALIAS(1), "");
    ASSERT_TRUE(rt::USE("KUPON1", {.alias = "RAD1"}));
    EXPECT_EQ(rt::SELECT(), 1);   // the freed number is taken again

    EXPECT_EQ(rt::AREA("sifarnik1"), 2);
    EXPECT_EQ(rt::AREA("NEMA"), 0);
    EXPECT_TRUE(rt::SELECT("Radnici"));
    EXPECT_EQ(rt::SELECT(), 3);
    EXPECT_FALSE(rt::SELECT("NEMA"));
    EXPECT_EQ(rt::SELECT(), 3);
    EXPECT_TRUE(rt::USED("RAD1"));

    // The same alias twice is refused.
    EXPECT_FALSE(rt::USE("SMENA", {.alias = "RAD1"}));
    EXPECT_NE(rt::last_error().find("RAD1"), std::string::npos);
    EXPECT_EQ(rt::SELECT(), 4);   // a failed open leaves its new area current and empty
    EXPECT_FALSE(rt::USED());
    rt::SELECT(3);

    {
        // AreaKeeper puts area 3 back as current when the block ends; inside, SELECT(0) picks the
        // lowest free number, 4, because 1 to 3 are in use.
        rt::AreaKeeper keep;
        rt::SELECT(0);
        EXPECT_EQ(rt::SELECT(), 4);
        EXPECT_FALSE(rt::USED());
    }
    EXPECT_EQ(rt::SELECT(), 3);

    // Opening in the current area replaces its table.
    rt::SELECT("SIFARNIK1");
    // With new_area false, area 2 closes SIFARNIK1 and opens RADNICI under the alias R2, so area 2
    // stays current.
    ASSERT_TRUE(rt::USE("RADNICI", {.alias = "R2", .new_area = false}));
    EXPECT_EQ(rt::SELECT(), 2);
    EXPECT_FALSE(rt::USED("SIFARNIK1"));

    rt::DBCLOSEALL();
    EXPECT_FALSE(rt::USED("RAD1"));
    EXPECT_FALSE(rt::USED("R2"));
}

TEST_F(DbfWorkArea, NamesAreFoundWithoutRegardToCaseAndOtherExtensionsWork)
{
    // After the rename only a mixed-case name is on disk, so the upper-case open must find it
    // case-insensitively; filename() reports the name as stored.
    fs::rename("KUPON1.DBF", "Kupon1.dbf");
    ASSERT_TRUE(rt::USE("KUPON1.DBF")) << rt::last_error();
    EXPECT_EQ(rt::DBF().filename(), "Kupon1.dbf");
    // The alias comes from the file's stem without its extension, so KUPON2.XXX opens as KUPON2.
    ASSERT_TRUE(rt::COPY_STRUCTURE("KUPON2.XXX"));
    rt::DBCLOSEAREA();
    ASSERT_TRUE(fs::exists("KUPON2.XXX"));
    ASSERT_TRUE(rt::USE("kupon2.xxx"));
    EXPECT_EQ(rt::ALIAS(), "KUPON2");
    // The alias comes from the path's last part, upper-cased.
    ASSERT_TRUE(rt::USE((dir_ / "smena").string()));   // a full path
    EXPECT_EQ(rt::ALIAS(), "SMENA");

    EXPECT_FALSE(rt::USE("NEMA"));
    EXPECT_NE(rt::last_error().find("NEMA"), std::string::npos);
    EXPECT_FALSE(rt::USED());   // the failed open left the new area empty and current
}

TEST_F(DbfWorkArea, SharedAndExclusiveExcludeEachOtherBetweenAreas)
{
    // Of the four pairs of share modes, only shared followed by shared may both open.
    const struct { bool first_shared; bool second_shared; bool second_ok; } cases[] = {
        {true, true, true},
        {true, false, false},
        {false, true, false},
        {false, false, false},
    };
    for (const auto& c : cases) {
        rt::DBCLOSEALL();
        ASSERT_TRUE(rt::USE("KUPON1", {.alias = "A1", .shared = c.first_shared}));
        EXPECT_EQ(rt::USE("KUPON1", {.alias = "A2", .shared = c.second_shared}), c.second_ok)
            << c.first_shared << c.second_shared;
        if (!c.second_ok) {
            EXPECT_NE(rt::last_error().find("KUPON1.DBF"), std::string::npos);
        }
    }
    // Closing the other area frees the table for an exclusive open.
    rt::DBCLOSEALL();
    ASSERT_TRUE(rt::USE("KUPON1", {.alias = "A1"}));
    ASSERT_TRUE(rt::USE("KUPON1", {.alias = "A2"}));
    rt::DBCLOSEAREA();
    // A1 still holds KUPON1 shared, so an exclusive open is refused until A1 closes too.
    EXPECT_FALSE(rt::USE("KUPON1", exclusive_open()));
    rt::SELECT("A1");
    rt::DBCLOSEAREA();
    EXPECT_TRUE(rt::USE("KUPON1", exclusive_open()));
}

TEST_F(DbfWorkArea, SharedAndExclusiveExcludeEachOtherBetweenProcesses)
{
    // The child forked by in_child inherits this exclusive hold. It returns 1 when its own open
    // succeeds and 0 when refused.
    ASSERT_TRUE(rt::USE("KUPON1", {.alias = "", .shared = false}));
    EXPECT_EQ(in_child([] { return rt::USE("KUPON1", shared_open()) ? 1 : 0; }), 0);
    rt::DBCLOSEAREA();

    ASSERT_TRUE(rt::USE("KUPON1"));
    EXPECT_EQ(in_child([] { return rt::USE("KUPON1", shared_open()) ? 1 : 0; }), 1);
    EXPECT_EQ(in_child([] { return rt::USE("KUPON1", exclusive_open()) ? 1 : 0; }), 0);
    rt::DBCLOSEAREA();
    EXPECT_EQ(in_child([] { return rt::USE("KUPON1", exclusive_open()) ? 1 : 0; }), 1);
}

TEST_F(DbfWorkArea, HeldTablesCannotBeErasedReplacedOrOverwritten)
{
    EXPECT_FALSE(rt::file_is_held("KUPON1.DBF"));
    ASSERT_TRUE(rt::USE("KUPON1"));
    EXPECT_TRUE(rt::file_is_held("KUPON1.DBF"));
    EXPECT_FALSE(rt::DBCREATE("KUPON1", small_structure()));
    EXPECT_FALSE(rt::FERASE("KUPON1.DBF"));
    EXPECT_FALSE(rt::FILE_COPY("SMENA.DBF", "KUPON1.DBF"));
    EXPECT_TRUE(rt::USE("SMENA"));
    EXPECT_FALSE(rt::COPY_TO("KUPON1"));
    // A separate process also reports the file as held while this one has it open.
    EXPECT_EQ(in_child([] { return rt::file_is_held("KUPON1.DBF") ? 1 : 0; }), 1);
    rt::DBCLOSEALL();
    EXPECT_FALSE(rt::file_is_held("KUPON1.DBF"));
    EXPECT_TRUE(rt::DBCREATE("KUPON1", small_structure()));
}

TEST_F(DbfWorkArea, EmptyAreaRefusesRecordOperations)
{
    // Area 5 was never opened. Counts read as zero, while field and record operations throw
    // rt::Error.
    rt::SELECT(5);
    EXPECT_FALSE(rt::USED());
    EXPECT_EQ(rt::RECCOUNT(), 0u);
    EXPECT_EQ(rt::FCOUNT(), 0);
    EXPECT_THROW(rt::FIELDGET("NAZIV_"), rt::Error);
    EXPECT_THROW(rt::FIELDPUT("NAZIV_", std::string("x")), rt::Error);
    EXPECT_THROW(rt::DBAPPEND(), rt::Error);
    EXPECT_THROW(rt::DBSKIP(), rt::Error);
    EXPECT_THROW(rt::FIELDGET("NEMA", "NAZIV_"), rt::Error);
}
