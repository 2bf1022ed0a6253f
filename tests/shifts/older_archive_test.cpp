// An archive of a version whose tickets had no list id (UUIDSMENE_), brought to the ticket
// record by the start's structure update: each list gets its own id and opens as before.
#include <functional>
#include <map>
#include <set>

#include "app/ticket_tables.h"
#include "runtime/index_stamp.h"
#include "shifts/list_close.h"
#include "shifts/list_open.h"
#include "shifts/list_tables.h"
#include "shifts/ticket_blank.h"
#include "shifts_fixture.h"

namespace shifts_test {
namespace {

struct ListOf {
    int shift;
    const char* day;
    const char* machine;
};

// Lists of one day and machine, of another machine, and of shift 3 of the day before.
constexpr ListOf kLists[] = {{1, "20250310", "M1"}, {2, "20250310", "M1"}, {1, "20250310", "M2"}, {3, "20250309", "M1"}};

class OlderArchiveTest : public ShiftsTest {
protected:
    void SetUp() override
    {
        ShiftsTest::SetUp();
        make_older_archive();
    }

    void make_older_archive()
    {
        // The older archive: the ticket record without its last field, the lists' tickets
        // mixed as appends by several programs leave them.
        rt::Structure older = app::KUPON_STRUCTURE();
        older.pop_back();
        std::vector<std::array<shifts::TicketRecord, 9>> lists;
        for (const ListOf& l : kLists) {
            choose(l);
            lists.push_back(shifts::obligatory_tickets(app::proc().ctx, ""));
        }
        Rows rows;
        for (std::size_t i = 0; i < 9; ++i)
            for (auto& list : lists) {
                list[i].pop_back();
                rows.push_back(list[i]);
            }
        app_test::make_table("KUPON2.DBF", older, rows);
        ASSERT_EQ(app_test::structure_of("KUPON2.DBF").size(), older.size());
        ASSERT_TRUE(app::KUPON_DBF("KUPON2.DBF"));   // the start's structure update
        ASSERT_EQ(archive().size(), 36u);
        ASSERT_EQ(trimmed(archive()[0][tf::UUIDSMENE_]), "");
    }

    void choose(const ListOf& l) { set_context(l.shift, date(l.day), l.machine); }

    // The ids the archive's tickets carry, by list ("shift date machine").
    std::map<std::string, std::set<std::string>> ids_by_list()
    {
        std::map<std::string, std::set<std::string>> out;
        for (const auto& r : archive()) {
            const std::string list = rt::STR(rt::as_number(r[tf::SMENA_]), 1) + " " + rt::DTOS(rt::as_date(r[tf::SMEND_]))
                                     + " " + trimmed(r[tf::MAS_ID_]);
            out[list].insert(trimmed(r[tf::UUIDSMENE_]));
        }
        return out;
    }

    // Every list of the archive has one id of its own, none blank.
    void expect_one_id_per_list()
    {
        std::set<std::string> seen;
        for (const auto& [list, ids] : ids_by_list()) {
            ASSERT_EQ(ids.size(), 1u) << list;
            EXPECT_EQ(ids.begin()->size(), 36u) << list;
            EXPECT_TRUE(seen.insert(*ids.begin()).second) << list << " shares its id";
        }
    }

    // The list opened as a start opens it: its nine tickets in the working list under one
    // id, the context loaded from them; the id.
    std::string open_at_start(const ListOf& l)
    {
        choose(l);
        EXPECT_TRUE(shifts::START_LISTE_KUPON(false));
        const std::string id = rt::ALLTRIM(app::proc().ctx.uuid___liste);
        EXPECT_EQ(id.size(), 36u);
        std::size_t of_the_list = 0;
        for (const auto& r : working())
            of_the_list += trimmed(r[tf::UUIDSMENE_]) == id;
        EXPECT_EQ(of_the_list, 9u);
        EXPECT_EQ(app::proc().ctx.broj___smene, l.shift);
        EXPECT_EQ(app::proc().ctx.datum___startasmene, date(l.day));
        return id;
    }
};

// Start after start, each list opens with its own tickets; a later start finds the same id,
// whether the working list was merged and emptied in between or still holds another list.
TEST_F(OlderArchiveTest, EveryListOpensUnderItsOwnIdStartAfterStart)
{
    std::map<int, std::string> first;
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE("list " + std::to_string(i));
        first[i] = open_at_start(kLists[i]);
        ASSERT_EQ(working().size(), 9u);
        ASSERT_TRUE(shifts::END_LISTE_KUPON_());
        EXPECT_EQ(working().size(), 0u);
    }
    expect_one_id_per_list();
    for (int i = 3; i >= 0; --i) {
        SCOPED_TRACE("again, list " + std::to_string(i));
        EXPECT_EQ(open_at_start(kLists[i]), first[i]);
        EXPECT_EQ(shifts::KONTROLA_SMENE_U_KUPON2_ARHIVI(), first[i]);
    }
    EXPECT_EQ(archive().size(), 36u);
    EXPECT_EQ(titles(gui::BoxKind::Error), std::vector<std::string>{});
    script().verify();
}

// Every look-up gives the older lists their ids first, whichever comes first on the older
// archive: the control look-up, the archive browser's, and a start that asks before it opens.
TEST_F(OlderArchiveTest, EveryLookUpGivesTheListsTheirIds)
{
    const std::pair<const char*, std::function<std::string()>> look_ups[] = {
        {"the control look-up", [] { return shifts::KONTROLA_SMENE_U_KUPON2_ARHIVI(); }},
        {"the archive browser's look-up",
         [] { return shifts::archived_list_id(2, date("20250310"), "M1").value_or("failed"); }},
        {"a start that asks",
         [this] {
             script().answer_yes("NASTAVAK RADA SA SMENOM");
             return shifts::START_LISTE_KUPON(true) ? rt::ALLTRIM(app::proc().ctx.uuid___liste) : "failed";
         }},
    };
    for (const auto& [what, look_up] : look_ups) {
        SCOPED_TRACE(what);
        ASSERT_NO_FATAL_FAILURE(make_older_archive());
        choose(kLists[1]);
        const std::string id = look_up();
        expect_one_id_per_list();
        EXPECT_EQ(ids_by_list()["2 20250310 M1"], std::set<std::string>{id});
    }
    EXPECT_EQ(titles(gui::BoxKind::Error), std::vector<std::string>{});
}

// The list index the look-up leaves for reports is stamped after the ids were written and
// finds every list.
TEST_F(OlderArchiveTest, ListIndexStaysCurrentOverTheIdsGiven)
{
    open_at_start(kLists[2]);
    ASSERT_TRUE(rt::index_stamped_for("KUPON2S.NTX", "KUPON2.DBF"));
    rt::UseOptions opt;
    opt.alias = "LOOK";
    ASSERT_TRUE(rt::USE("KUPON2", opt));
    ASSERT_TRUE(rt::SET_INDEX({"KUPON2S.NTX"}));
    for (const ListOf& l : kLists) {
        choose(l);
        ASSERT_TRUE(rt::DBSEEK(shifts::list_key(app::proc().ctx))) << l.shift << " " << l.machine;
        const std::string id = trimmed(rt::FIELDGET("UUIDSMENE_"));
        EXPECT_EQ(id.size(), 36u);
        int tickets = 0;
        for (; !rt::EOF_() && trimmed(rt::FIELDGET("UUIDSMENE_")) == id; rt::DBSKIP())
            ++tickets;
        EXPECT_EQ(tickets, 9);
    }
    rt::DBCLOSEAREA();
}

// A new shift on the older archive: its list gets a new id of its own, and the look-up
// before it gave every older list its id as well.
TEST_F(OlderArchiveTest, ANewShiftBesideTheOlderLists)
{
    set_context(2, date("20250310"), "M2");
    ASSERT_TRUE(open_new_list());
    const std::string id = rt::ALLTRIM(app::proc().ctx.uuid___liste);
    EXPECT_EQ(working().size(), 9u);
    EXPECT_EQ(archive().size(), 45u);
    expect_one_id_per_list();
    EXPECT_EQ(ids_by_list()["2 20250310 M2"], std::set<std::string>{id});
    script().verify();
}

// A list some of whose tickets carry an id (written back from a working list) keeps it for
// the others; the other lists get new ones.
TEST_F(OlderArchiveTest, AListKeepsTheIdSomeOfItsTicketsCarry)
{
    const std::string kept = "0B8E1D7A-5C44-4F4E-9A51-3D2C1B0A9F88";
    {
        rt::UseOptions opt;
        opt.alias = "OLD";
        opt.shared = false;
        ASSERT_TRUE(rt::USE("KUPON2", opt));
        rt::DBGOTO(4 * 5 + 2);   // the sixth ticket of the second list
        rt::FIELDPUT("UUIDSMENE_", kept);
        rt::DBCLOSEAREA();
    }
    EXPECT_EQ(open_at_start(kLists[1]), kept);
    expect_one_id_per_list();
    EXPECT_EQ(ids_by_list()["2 20250310 M1"], std::set<std::string>{kept});
}

// An older version stopped with a list open: its tickets wait in the working list without
// their list id. The start gives the list its id in the archive, merges what waited there
// without taking the id away again, and opens the list at once.
TEST_F(OlderArchiveTest, TicketsLeftWithoutAnIdKeepTheIdTheirListWasGiven)
{
    Rows left;
    for (const auto& r : archive())
        if (rt::as_number(r[tf::SMENA_]) == 1 && trimmed(r[tf::MAS_ID_]) == "M1")
            left.push_back(r);
    ASSERT_EQ(left.size(), 9u);
    app_test::make_table("KUPON1.DBF", app::KUPON_STRUCTURE(), left);
    const std::string id = open_at_start(kLists[0]);
    expect_one_id_per_list();
    EXPECT_EQ(ids_by_list()["1 20250310 M1"], std::set<std::string>{id});
    EXPECT_EQ(archive().size(), 36u);
    EXPECT_EQ(titles(gui::BoxKind::Error), std::vector<std::string>{});
}

} // namespace
} // namespace shifts_test
