// Programs on one data folder entering tickets at the same time: the copy-out of a kind and its
// write-back wait while another program holds the working list, one of its tickets or the
// scratch table for a moment, and go on once it lets go; a program that keeps the scratch table
// gets a notice naming it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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
    } holds[] = {
        {"another program's start or end holds the working list", "KUPON1.DBF"},
        {"another program's list of a kind holds the scratch table", "KUPON0.DBF"},
    };
    for (const auto& h : holds) {
        SCOPED_TRACE(h.what);
        // What another program's list of a kind left in the scratch table.
        ticket_test::append_rows("KUPON0.DBF", {ticket("Z", "TUDJI", 5)});
        const int caller = rt::SELECT();
        {
            test_support::HeldUntilTried other(h.table, false);
            ASSERT_TRUE(other.holding());
            ASSERT_TRUE(ticketlists::copy_out("S"));
            EXPECT_TRUE(other.let_go_after_tries()) << "the table was tried while it was held";
        }
        EXPECT_TRUE(rt::SELECT("RAD1"));
        rt::DBCLOSEAREA();
        rt::SELECT(caller);
        EXPECT_EQ(ticket_test::column("KUPON0.DBF", "UUID_"), (std::vector<std::string>{"U-1", "U-2"}));
        EXPECT_TRUE(notices().empty()) << notices().front();
    }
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

// Another program's list of a kind stays open: after the wait one notice names the scratch
// table, with no empty line, and no scratch area is left open.
TEST_F(ScratchWaits, AScratchTableAnotherListKeepsIsToldAfterTheWait)
{
    const int caller = rt::SELECT();
    test_support::HeldUntilTried other("KUPON0.DBF", false, 1000000);
    ASSERT_TRUE(other.holding());
    EXPECT_FALSE(ticketlists::copy_out("S"));
    EXPECT_FALSE(other.let_go_after_tries());
    EXPECT_FALSE(rt::SELECT("RAD1"));
    EXPECT_EQ(rt::SELECT(), caller);
    const std::vector<gui::BoxRecord>& shown = script().boxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, gui::BoxKind::TableNotAvailable);
    EXPECT_EQ(shown[0].lines.at(0), "VRSTA KUPONA");
    for (const std::string& line : shown[0].lines)
        EXPECT_FALSE(line.empty()) << shown[0].text();
    EXPECT_EQ(ticket_test::column("KUPON1.DBF", "UUID_"), (std::vector<std::string>{"U-1", "U-9", "U-2"}));
}

} // namespace
