// The stamp that lets a program reuse an index it would otherwise build again: it holds
// while the table is not written, and a write at once after the stamp ends it.
#include "test_dbf_support.h"

#include "runtime/index_stamp.h"

using namespace dbf_test;

namespace {

class IndexStamp : public TableTest {};

TEST_F(IndexStamp, HoldsUntilTheTableIsWrittenAgain)
{
    ASSERT_TRUE(rt::DBCREATE("KUPON2", ticket_structure()));
    ASSERT_TRUE(rt::USE("KUPON2", {.alias = "", .shared = false}));
    ASSERT_TRUE(rt::DBAPPEND());
    ASSERT_TRUE(rt::INDEX_ON("MAS_ID_", "KUPON2S"));
    rt::DBCOMMIT();
    EXPECT_FALSE(rt::index_stamped_for("KUPON2S.NTX", "KUPON2.DBF"));
    EXPECT_FALSE(rt::stamp_index_for("NEMA.NTX", "KUPON2.DBF"));
    EXPECT_FALSE(rt::index_stamped_for("NEMA.NTX", "KUPON2.DBF"));

    // Each way of writing the table, at once after a stamp: an append, a field changed in
    // place, a delete mark.
    const std::function<void()> writes[] = {
        [] { ASSERT_TRUE(rt::DBAPPEND()); },
        [] { rt::FIELDPUT("MAS_ID_", std::string("M9")); },
        [] { rt::DBDELETE(); },
    };
    for (const auto& write : writes) {
        ASSERT_TRUE(rt::stamp_index_for("KUPON2S.NTX", "KUPON2.DBF"));
        EXPECT_TRUE(rt::index_stamped_for("KUPON2S.NTX", "KUPON2.DBF"));
        write();
        rt::DBCOMMIT();
        EXPECT_FALSE(rt::index_stamped_for("KUPON2S.NTX", "KUPON2.DBF"));
    }
    rt::DBCLOSEAREA();

    // A stamp made with the table held stays through its close and a reading open.
    ASSERT_TRUE(rt::USE("KUPON2", {.alias = "", .shared = false}));
    ASSERT_TRUE(rt::SET_INDEX({"KUPON2S"}));
    ASSERT_TRUE(rt::stamp_index_for("KUPON2S.NTX", "KUPON2.DBF"));
    rt::DBCLOSEAREA();
    ASSERT_TRUE(rt::USE("KUPON2", {.alias = "", .shared = true, .readonly = true}));
    ASSERT_TRUE(rt::SET_INDEX({"KUPON2S"}));
    rt::DBCLOSEAREA();
    EXPECT_TRUE(rt::index_stamped_for("KUPON2S.NTX", "KUPON2.DBF"));
}

} // namespace
