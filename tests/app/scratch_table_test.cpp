// The start's check of the scratch table KUPON0.DBF, which a list of a kind holds exclusive for
// as long as it is open: passed over while such a list holds it, without a wait or a box; done
// as for the other ticket tables otherwise.
#include <gtest/gtest.h>

#include <string>

#include "app/scratch_table.h"
#include "app/ticket_tables.h"
#include "runtime/workarea.h"
#include "support/app_fixture.h"

namespace {

class ScratchTable : public app_test::DataFolderTest {
protected:
    // Another list of a kind (exclusive, with its index) or another program's check (shared, or
    // exclusive for a rebuild) holds the table.
    static void hold(bool shared, bool with_list_index = false)
    {
        rt::UseOptions opt;
        opt.alias = "HELD";
        opt.shared = shared;
        ASSERT_TRUE(rt::USE("KUPON0.DBF", opt)) << rt::last_error();
        if (with_list_index) {
            ASSERT_TRUE(rt::INDEX_ON("ZUVA_", app::kScratchIndex)) << rt::last_error();
        }
    }
    static void let_go()
    {
        if (rt::SELECT("HELD"))
            rt::DBCLOSEAREA();
    }
};

TEST_F(ScratchTable, ItIsHeldOnlyWhileAListOfAKindHoldsItWithItsIndex)
{
    EXPECT_FALSE(app::scratch_table_held()) << "missing";
    app_test::make_table("KUPON0.DBF", app::KUPON_STRUCTURE());
    EXPECT_FALSE(app::scratch_table_held()) << "free";
    hold(true);
    EXPECT_FALSE(app::scratch_table_held()) << "checked by another start";
    let_go();
    hold(false);
    EXPECT_FALSE(app::scratch_table_held()) << "held for a moment by another program's check";
    let_go();
    hold(false, true);
    EXPECT_TRUE(app::scratch_table_held()) << "held by a list";
    let_go();
    EXPECT_FALSE(app::scratch_table_held()) << "the list closed, its index left";
}

TEST_F(ScratchTable, TheStartsCheckPassesOverATableAListHoldsAndChecksAnyOther)
{
    const rt::Structure older = app_test::parse_structure("ZNAK_ C 1 0; UUID_ C 36 0");
    const struct {
        const char* what;
        bool exists;
        bool older;        // a table of an earlier structure
        int held;          // 0: free, 1: checked by another start (shared), 2: a list's (exclusive)
        std::string box;   // the last box, "" for none
        bool rebuilt;      // the table has the ticket record afterwards
    } cases[] = {
        {"a list of a kind holds it", true, false, 2, "", true},
        {"a list of a kind holds one of an earlier structure", true, true, 2, "", false},
        {"another start checks it", true, false, 1, "", true},
        {"free, of the ticket record", true, false, 0, "", true},
        {"free, of an earlier structure", true, true, 0, "OK|Promenjena struktura za: KUPON0.DBF", true},
        {"missing", false, false, 0, "|Create: KUPON0.DBF", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rt::DBCLOSEALL();
        rt::FERASE("KUPON0.DBF");
        rt::FERASE("KUPON0.XXX");
        if (c.exists)
            app_test::make_table("KUPON0.DBF", c.older ? older : app::KUPON_STRUCTURE());
        if (c.held > 0)
            hold(c.held == 1);
        const std::size_t boxes = box_texts().size();
        const int caller = rt::SELECT();
        app::check_scratch_table(true);
        EXPECT_EQ(rt::SELECT(), caller);
        let_go();
        const std::vector<std::string> shown = box_texts();
        EXPECT_EQ(shown.size() > boxes ? shown.back() : std::string(), c.box);
        EXPECT_EQ(app_test::structure_of("KUPON0.DBF") == app::KUPON_STRUCTURE(), c.rebuilt);
    }
}

} // namespace
