// Programs on one data folder entering tickets at the same time: the copy-out of a kind and its
// write-back wait while another program holds the working list, one of its tickets or the
// scratch table for a moment, and go on once it lets go; a scratch table another program's list
// of a kind holds is told at once and left as it is.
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
        bool shared;
    } holds[] = {
        {"another program's start or end holds the working list", "KUPON1.DBF", false},
        {"another program's start checks the scratch table", "KUPON0.DBF", true},
    };
    for (const auto& h : holds) {
        SCOPED_TRACE(h.what);
        // What another program's list of a kind left in the scratch table.
        ticket_test::append_rows("KUPON0.DBF", {ticket("Z", "TUDJI", 5)});
        const int caller = rt::SELECT();
        {
            test_support::HeldUntilTried other(h.table, h.shared);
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

// Another program's list of a kind is open: its scratch table is told at once (the list gives
// up after its first try, without the wait for a hold of a moment), in one box that says what to
// do, and left as that list has it; no scratch area is left open.
TEST_F(ScratchWaits, AScratchTableAnotherListHoldsIsToldAtOnceAndLeftAsItIs)
{
    ticket_test::append_rows("KUPON0.DBF", {ticket("Z", "TUDJI", 5)});
    const int caller = rt::SELECT();
    {
        test_support::HeldUntilTried other("KUPON0.DBF", false, 2);
        ASSERT_TRUE(other.holding());
        EXPECT_FALSE(ticketlists::copy_out("S"));
        EXPECT_FALSE(other.let_go_after_tries()) << "the scratch table was tried again";
    }
    EXPECT_FALSE(rt::SELECT("RAD1"));
    EXPECT_EQ(rt::SELECT(), caller);
    const std::vector<gui::BoxRecord>& shown = script().boxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, gui::BoxKind::Info);
    EXPECT_EQ(shown[0].title, "VRSTA KUPONA");
    EXPECT_NE(shown[0].text().find("DRUGI PROGRAM NA OVIM PODACIMA IMA OTVORENU LISTU KUPONA"), std::string::npos)
        << shown[0].text();
    EXPECT_NE(shown[0].text().find("ponovo kada se ta lista zatvori"), std::string::npos) << shown[0].text();
    EXPECT_EQ(ticket_test::column("KUPON0.DBF", "UUID_"), (std::vector<std::string>{"TUDJI"}));
    EXPECT_EQ(ticket_test::column("KUPON1.DBF", "UUID_"), (std::vector<std::string>{"U-1", "U-9", "U-2"}));
}

} // namespace
