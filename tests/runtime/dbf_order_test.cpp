// Index orders in a work area: index on, set index, focus, seek, and the upkeep on append,
// field writes, pack and zap.
#include "test_dbf_support.h"

#include "runtime/filelock.h"
#include "runtime/files.h"
#include "runtime/text.h"

using namespace dbf_test;

namespace {

class DbfOrder : public TableTest {
protected:
    // KUPON2 with tickets {shift, date day, machine}; record numbers 1..n in this order.
    void SetUp() override
    {
        TableTest::SetUp();
        ASSERT_TRUE(rt::DBCREATE("KUPON2", ticket_structure()));
        ASSERT_TRUE(rt::USE("KUPON2", {.alias = "", .shared = false}));
        const struct { int smena; int day; const char* mas; } rows[] = {
            {2, 1, "M2"}, {1, 2, "M1"}, {1, 1, "M2"}, {1, 1, "M1"}, {2, 1, "M2"}, {1, 1, "M1"},
        };
        for (const auto& r : rows)
            add(r.smena, r.day, r.mas);
        rt::DBCLOSEAREA();
    }
    static void add(int smena, int day, const std::string& mas)
    {
        ASSERT_TRUE(rt::DBAPPEND());
        rt::FIELDPUT("SMENA_", double(smena));
        rt::FIELDPUT("SMEND_", rt::Date::from_ymd(2026, 3, day));
        rt::FIELDPUT("MAS_ID_", mas);
    }
    static std::vector<std::uint32_t> walk()
    {
        std::vector<std::uint32_t> out;
        for (rt::DBGOTOP(); !rt::EOF_(); rt::DBSKIP())
            out.push_back(rt::RECNO());
        return out;
    }
    static std::vector<std::uint32_t> walk_back()
    {
        std::vector<std::uint32_t> out;
        for (rt::DBGOBOTTOM(); !rt::BOF_(); rt::DBSKIP(-1))
            out.push_back(rt::RECNO());
        return out;
    }
    static const char* key() { return "str(SMENA_)+DTOS(SMEND_)+MAS_ID_"; }
};

} // namespace

TEST_F(DbfOrder, IndexOnOrdersRecordsAndKeepsEqualKeysInRecordOrder)
{
    ASSERT_TRUE(rt::USE("KUPON2", {.alias = "", .shared = false}));
    rt::DBGOTO(3);
    rt::DBDELETE();   // deleted records are indexed too
    ASSERT_TRUE(rt::INDEX_ON(key(), "KUPON2S")) << rt::last_error();
    EXPECT_TRUE(fs::exists("KUPON2S.NTX"));
    EXPECT_EQ(rt::ORDNUMBER(), 1);
    EXPECT_EQ(rt::INDEXKEY(), key());
    EXPECT_EQ(rt::RECNO(), 4u);   // the top of the new order
    EXPECT_EQ(walk(), (std::vector<std::uint32_t>{4, 6, 3, 2, 1, 5}));
    EXPECT_EQ(walk_back(), (std::vector<std::uint32_t>{5, 1, 2, 3, 6, 4}));
    rt::ORDSETFOCUS(0);
    EXPECT_EQ(walk(), (std::vector<std::uint32_t>{1, 2, 3, 4, 5, 6}));
    rt::ORDSETFOCUS(1);
    rt::DBSETFILTER([] { return !rt::DELETED(); });
    EXPECT_EQ(walk(), (std::vector<std::uint32_t>{4, 6, 2, 1, 5}));

    // An index held open cannot be replaced by anyone else.
    EXPECT_TRUE(rt::file_is_held("KUPON2S.NTX"));
    rt::DBCLOSEAREA();
    EXPECT_FALSE(rt::file_is_held("KUPON2S.NTX"));
}

TEST_F(DbfOrder, SeekFindsFullKeysAndPrefixes)
{
    ASSERT_TRUE(rt::USE("KUPON2"));
    ASSERT_TRUE(rt::INDEX_ON(key(), "KUPON2S"));
    const struct { std::string value; bool found; std::uint32_t recno; } cases[] = {
        {"120260301M1", true, 4},
        {"120260301M2        ", true, 3},
        {"120260302", true, 2},
        {"2", true, 1},
        {"1", true, 4},
        {"120260301M3", false, 0},
        {"3", false, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rt::DBSEEK(c.value), c.found) << c.value;
        EXPECT_EQ(rt::FOUND(), c.found) << c.value;
        if (c.found)
            EXPECT_EQ(rt::RECNO(), c.recno) << c.value;
        else
            EXPECT_TRUE(rt::EOF_()) << c.value;
    }
    ASSERT_TRUE(rt::INDEX_ON("SMENA_", "KUPON2N"));
    EXPECT_TRUE(rt::DBSEEK(2.0));
    EXPECT_EQ(rt::RECNO(), 1u);
    EXPECT_FALSE(rt::DBSEEK(3.0));
    ASSERT_TRUE(rt::INDEX_ON("SMEND_", "KUPON2D"));
    EXPECT_TRUE(rt::DBSEEK(rt::Date::from_ymd(2026, 3, 2)));
    EXPECT_EQ(rt::RECNO(), 2u);
}

TEST_F(DbfOrder, OpenIndexesFollowAppendsWritesAndPack)
{
    ASSERT_TRUE(rt::USE("KUPON2", {.alias = "", .shared = false}));
    ASSERT_TRUE(rt::INDEX_ON("UUIDSMENE_", "KUPON2U"));
    ASSERT_TRUE(rt::INDEX_ON(key(), "KUPON2S"));
    ASSERT_TRUE(rt::SET_INDEX({"KUPON2S", "kupon2u.ntx"})) << rt::last_error();

    add(1, 1, "M0");   // appended: record 7, first in the order
    EXPECT_EQ(walk(), (std::vector<std::uint32_t>{7, 4, 6, 3, 2, 1, 5}));
    rt::DBGOTO(1);
    rt::FIELDPUT("SMENA_", 1.0);   // moves from the end to the middle
    rt::FIELDPUT("MAS_ID_", std::string("M5"));
    EXPECT_EQ(walk(), (std::vector<std::uint32_t>{7, 4, 6, 3, 1, 2, 5}));
    rt::DBGOTO(4);
    rt::FIELDPUT("UUIDSMENE_", std::string("B"));
    rt::DBGOTO(2);
    rt::FIELDPUT("UUIDSMENE_", std::string("A"));
    rt::ORDSETFOCUS(2);
    EXPECT_TRUE(rt::DBSEEK(std::string("B")));
    EXPECT_EQ(rt::RECNO(), 4u);
    rt::ORDSETFOCUS(1);

    rt::DBGOTO(7);
    rt::DBDELETE();
    rt::DBGOTO(3);
    rt::DBDELETE();
    ASSERT_TRUE(rt::PACK()) << rt::last_error();
    // Old 1,2,4,5,6 are now 1..5: 4->3, 6->5, 1->1, 2->2, 5->4.
    EXPECT_EQ(walk(), (std::vector<std::uint32_t>{3, 5, 1, 2, 4}));
    rt::ORDSETFOCUS(2);
    EXPECT_TRUE(rt::DBSEEK(std::string("A")));
    EXPECT_EQ(rt::RECNO(), 2u);
    rt::DBCLOSEAREA();

    // The files hold the changes: reopened, they give the same order.
    ASSERT_TRUE(rt::USE("KUPON2"));
    ASSERT_TRUE(rt::SET_INDEX({"KUPON2S"}));
    EXPECT_EQ(walk(), (std::vector<std::uint32_t>{3, 5, 1, 2, 4}));
    rt::DBCLOSEAREA();

    ASSERT_TRUE(rt::USE("KUPON2", {.alias = "", .shared = false}));
    ASSERT_TRUE(rt::SET_INDEX({"KUPON2S"}));
    ASSERT_TRUE(rt::ZAP());
    EXPECT_TRUE(walk().empty());
    add(3, 3, "Z");
    EXPECT_TRUE(rt::DBSEEK(std::string("3")));
    EXPECT_EQ(rt::RECNO(), 1u);
}

// An index file added behind the orders follows the area's writes while the controlling
// order stays; one that cannot be opened is refused and leaves the orders as they were.
TEST_F(DbfOrder, AnAddedIndexFollowsWritesBehindTheControllingOrder)
{
    ASSERT_TRUE(rt::USE("KUPON2", {.alias = "", .shared = false}));
    ASSERT_TRUE(rt::INDEX_ON(key(), "KUPON2S"));
    ASSERT_TRUE(rt::INDEX_ON("UUIDSMENE_", "KUPON2U"));
    rt::DBCLEARINDEX();
    ASSERT_TRUE(rt::ORDLISTADD("KUPON2U"));   // none before: it becomes the controlling order
    EXPECT_EQ(rt::ORDNUMBER(), 1);
    ASSERT_TRUE(rt::ORDLISTADD("kupon2s.ntx", true)) << rt::last_error();
    EXPECT_EQ(rt::ORDNUMBER(), 1);
    EXPECT_EQ(rt::INDEXKEY(), "UUIDSMENE_");
    EXPECT_FALSE(rt::ORDLISTADD("NEMA"));
    EXPECT_FALSE(rt::last_error().empty());
    EXPECT_EQ(rt::INDEXKEY(2), key());

    add(1, 1, "M0");   // record 7, first in the added order
    rt::DBGOTO(1);
    rt::FIELDPUT("SMENA_", 1.0);
    rt::FIELDPUT("MAS_ID_", std::string("M5"));
    rt::DBCLOSEAREA();

    ASSERT_TRUE(rt::USE("KUPON2"));
    ASSERT_TRUE(rt::SET_INDEX({"KUPON2S"}));
    EXPECT_EQ(walk(), (std::vector<std::uint32_t>{7, 4, 6, 3, 1, 2, 5}));
}

TEST_F(DbfOrder, BadIndexRequestsFailWithAMessage)
{
    ASSERT_TRUE(rt::USE("KUPON2"));
    EXPECT_FALSE(rt::INDEX_ON("NEMA_POLJA", "X"));
    EXPECT_FALSE(rt::last_error().empty());
    EXPECT_FALSE(rt::SET_INDEX({"NEMA"}));
    EXPECT_NE(rt::last_error().find("NEMA"), std::string::npos);
    EXPECT_EQ(rt::ORDNUMBER(), 0);
    EXPECT_THROW(rt::DBSEEK(std::string("1")), rt::Error);

    // An index of another table whose key names fields this table lacks.
    ASSERT_TRUE(rt::DBCREATE("OTHER", small_structure()));
    ASSERT_TRUE(rt::USE("OTHER"));
    ASSERT_TRUE(rt::INDEX_ON("NAZIV_", "OTHERN"));
    rt::DBCLOSEAREA();
    rt::SELECT("KUPON2");
    EXPECT_FALSE(rt::SET_INDEX({"OTHERN"}));
    // A file that is no index at all.
    write_file("JUNK.NTX", std::string(3000, 'x'));
    EXPECT_FALSE(rt::SET_INDEX({"JUNK"}));
    EXPECT_NE(rt::last_error().find("JUNK.NTX"), std::string::npos) << rt::last_error();
    EXPECT_FALSE(rt::EOF_());

    // The area's own index is rebuilt in place; one another area holds open is not replaced.
    ASSERT_TRUE(rt::INDEX_ON("MAS_ID_", "KUPON2M"));
    ASSERT_TRUE(rt::INDEX_ON("MAS_ID_", "KUPON2M"));
    ASSERT_TRUE(rt::USE("KUPON2", {.alias = "DRUGI"}));
    ASSERT_TRUE(rt::SET_INDEX({"KUPON2M"}));
    rt::SELECT("KUPON2");
    EXPECT_FALSE(rt::INDEX_ON("ZNAK_", "KUPON2M"));
    EXPECT_NE(rt::last_error().find("KUPON2M.NTX"), std::string::npos) << rt::last_error();
    // Nor in the temporary folder, where new indexes are written as they are made.
    rt::set_scratch_folder(fs::weakly_canonical(dir_));
    EXPECT_FALSE(rt::INDEX_ON("ZNAK_", "KUPON2M"));
    EXPECT_NE(rt::last_error().find("zauzet"), std::string::npos) << rt::last_error();
    rt::set_scratch_folder({});
}

// The rows of a view taken at once: the same record numbers as skipping from the top, in
// natural order, in an index order with equal keys and a tree of several levels, through a
// filter and in shared use; the record pointer stays where it was.
TEST_F(DbfOrder, ViewRecordNumbersAreThoseSkippingVisits)
{
    ASSERT_TRUE(rt::DBCREATE("V", ticket_structure()));
    ASSERT_TRUE(rt::USE("V", {.alias = "", .shared = false}));
    for (int i = 0; i < 3000; ++i)
        add(1 + i % 3, 1 + (i * 7) % 28, "M" + std::to_string(i % 11));
    ASSERT_TRUE(rt::INDEX_ON(key(), "V"));
    rt::DBCLOSEAREA();
    for (const bool shared : {false, true}) {
        SCOPED_TRACE(shared ? "shared" : "exclusive");
        ASSERT_TRUE(rt::USE("V", {.alias = "", .shared = shared}));
        const std::vector<std::uint32_t> natural = walk();
        ASSERT_EQ(natural.size(), 3000u);
        EXPECT_EQ(rt::VIEW_RECNOS(), natural);
        ASSERT_TRUE(rt::SET_INDEX({"V"}));
        rt::DBGOTO(1234);
        const std::vector<std::uint32_t> ordered = rt::VIEW_RECNOS();
        EXPECT_EQ(rt::RECNO(), 1234u);
        EXPECT_EQ(ordered, walk());
        EXPECT_NE(ordered, natural);
        rt::DBSETFILTER([] { return rt::as_text(rt::FIELDGET("MAS_ID_")) == "M3        "; });
        rt::DBGOTO(77);
        const std::vector<std::uint32_t> filtered = rt::VIEW_RECNOS();
        EXPECT_EQ(rt::RECNO(), 77u);
        EXPECT_EQ(filtered, walk());
        EXPECT_EQ(filtered.size(), 273u);
        rt::DBCLOSEAREA();
    }
}
