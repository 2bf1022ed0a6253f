// Programs on one data folder entering tickets at the same time: the copy-out of a kind and its
// write-back wait while another program holds the working list, one of its tickets or the
// scratch table (also another program's list of a kind that closes meanwhile), and go on once it
// lets go; a scratch table kept beyond the wait is told for what keeps it and left as it is.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/busy_budget.h"
#include "support/held_until_tried.h"
#include "support/ticket_fixture.h"
#include "ticketlists/scratch_list.h"

namespace {

using ticket_test::ticket;

class ScratchWaits : public ticket_test::TicketTest {
protected:
    void SetUp() override
    {
        TicketTest::SetUp();
        ticket_test::append_rows("KUPON1.DBF", {ticket("S", "U-1", 1), ticket("G", "U-9", 9), ticket("S", "U-2", 2)});
    }

    std::vector<std::string> notices() const { return boxes(gui::BoxKind::TableNotAvailable); }
};

TEST_F(ScratchWaits, TheCopyOutWaitsForAHoldOfAMoment)
{
    const struct {
        const char* what;
        const char* table;
        bool shared;
        const char* index;   // held with the table
    } holds[] = {
        {"another program's start or end holds the working list", "KUPON1.DBF", false, ""},
        {"another program's start checks the scratch table", "KUPON0.DBF", true, ""},
        {"another program's start rebuilds the scratch table", "KUPON0.DBF", false, ""},
        {"another program's list of a kind closes", "KUPON0.DBF", false, "KUPON0"},
    };
    for (const auto& h : holds) {
        SCOPED_TRACE(h.what);
        // What another program's list of a kind left in the scratch table.
        ticket_test::append_rows("KUPON0.DBF", {ticket("Z", "TUDJI", 5)});
        const int caller = rt::SELECT();
        {
            test_support::HeldUntilTried other(h.table, h.shared, 2, 0, h.index, "ZUVA_");
            ASSERT_TRUE(other.holding());
            ASSERT_TRUE(ticketlists::copy_out("S")) << rt::last_error() << " " << (script().boxes().empty() ? "" : script().boxes().back().text());
            EXPECT_TRUE(other.let_go_after_tries()) << "the table was tried while it was held";
        }
        EXPECT_TRUE(rt::SELECT("RAD1"));
        rt::DBCLOSEAREA();
        rt::SELECT(caller);
        EXPECT_EQ(ticket_test::column("KUPON0.DBF", "UUID_"), (std::vector<std::string>{"U-1", "U-2"}));
        EXPECT_TRUE(notices().empty()) << notices().front();
    }
    EXPECT_TRUE(boxes(gui::BoxKind::Info).empty()) << boxes(gui::BoxKind::Info).front();
}

TEST_F(ScratchWaits, TheWriteBackWaitsForAHoldOfAMoment)
{
    const struct {
        const char* what;
        bool shared;
        std::uint32_t locked;
    } holds[] = {
        {"another program holds the working list exclusive", false, 0},
        {"another program's write-back holds ticket U-2", true, 3},
    };
    for (const auto& h : holds) {
        SCOPED_TRACE(h.what);
        const int caller = rt::SELECT();
        test_support::HeldUntilTried other("KUPON1.DBF", h.shared, 1, h.locked);
        ASSERT_TRUE(other.holding());
        app_test::make_table("KUPON0.DBF", app::KUPON_STRUCTURE());
        open_scratch({ticket("S", "U-1", 1, {{"MAT_NAME_", std::string("IZMENA 1")}}),
                      ticket("S", "U-2", 2, {{"MAT_NAME_", std::string(h.what).substr(0, 40)}}),
                      ticket("S", "U-3", 3, {{"MAT_NAME_", std::string("NOVI")}})});
        EXPECT_TRUE(ticketlists::write_back(caller));
        EXPECT_TRUE(other.let_go_after_tries()) << "the working list was tried while it was held";
        EXPECT_EQ(ticket_test::column("KUPON1.DBF", "MAT_NAME_"),
                  (std::vector<std::string>{"IZMENA 1", "G U-9", std::string(h.what).substr(0, 40), "NOVI"}));
        EXPECT_TRUE(notices().empty()) << notices().front();
        EXPECT_EQ(boxes(gui::BoxKind::Info).back(), "OK|SNIMLJENO");
        // The next round starts from the working list as it was.
        app_test::make_table("KUPON1.DBF", app::KUPON_STRUCTURE());
        ticket_test::append_rows("KUPON1.DBF", {ticket("S", "U-1", 1), ticket("G", "U-9", 9), ticket("S", "U-2", 2)});
    }
}

// The scratch table is kept beyond the wait (a budget of the test's own): by another program's
// list of a kind (which holds the list's index with it) it is told in one box that says another
// list is open and what to do; by anything else as a table in use. Either way it is left as
// that program has it and no scratch area is left open.
TEST_F(ScratchWaits, AScratchTableKeptBeyondTheWaitIsToldForWhatHoldsIt)
{
    const test_support::BusyBudget budget("300");
    const struct {
        const char* what;
        const char* index;
        gui::BoxKind kind;
        const char* title;
        const char* text;
    } holders[] = {
        {"another program's list of a kind", "KUPON0", gui::BoxKind::Info, "VRSTA KUPONA",
         "DRUGI PROGRAM NA OVIM PODACIMA IMA OTVORENU LISTU KUPONA"},
        {"another program that keeps it exclusive", "", gui::BoxKind::TableNotAvailable, "PODACI NISU DOSTUPNI",
         "VRSTA KUPONA"},
    };
    ticket_test::append_rows("KUPON0.DBF", {ticket("Z", "TUDJI", 5)});
    for (const auto& h : holders) {
        SCOPED_TRACE(h.what);
        const std::size_t before = script().boxes().size();
        const int caller = rt::SELECT();
        {
            test_support::HeldUntilTried other("KUPON0.DBF", false, 1000000, 0, h.index, "ZUVA_");
            ASSERT_TRUE(other.holding());
            EXPECT_FALSE(ticketlists::copy_out("S"));
            EXPECT_FALSE(other.let_go_after_tries());
        }
        EXPECT_FALSE(rt::SELECT("RAD1"));
        EXPECT_EQ(rt::SELECT(), caller);
        const std::vector<gui::BoxRecord>& shown = script().boxes();
        ASSERT_EQ(shown.size(), before + 1);
        EXPECT_EQ(shown.back().kind, h.kind);
        EXPECT_EQ(shown.back().title, h.title);
        EXPECT_NE(shown.back().text().find(h.text), std::string::npos) << shown.back().text();
        if (h.kind == gui::BoxKind::Info) {
            EXPECT_NE(shown.back().text().find("ponovo kada se ta lista zatvori"), std::string::npos) << shown.back().text();
        }
        EXPECT_EQ(ticket_test::column("KUPON0.DBF", "UUID_"), (std::vector<std::string>{"TUDJI"}));
        EXPECT_EQ(ticket_test::column("KUPON1.DBF", "UUID_"), (std::vector<std::string>{"U-1", "U-9", "U-2"}));
    }
}

} // namespace
