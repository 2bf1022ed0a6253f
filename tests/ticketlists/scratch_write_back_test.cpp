// The write-back of a kind's scratch table into the working list when another terminal
// holds the working list, and when the working list is damaged: the notice says which,
// and the edits are kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "shifts/shifts_fixture.h"
#include "support/ticket_fixture.h"
#include "ticketlists/scratch_list.h"

namespace {

using ticket_test::ticket;

class ScratchWriteBack : public ticket_test::TicketTest {
protected:
    void SetUp() override
    {
        TicketTest::SetUp();
        ticket_test::append_rows("KUPON1.DBF", {ticket("S", "U-1", 1), ticket("S", "U-2", 2)});
    }

    // The operator edits both tickets of the scratch table, closes the list and, when the
    // write-back is refused, does not try again. What write_back gives.
    bool edit_and_close()
    {
        const int caller = rt::SELECT();
        open_scratch({ticket("S", "U-1", 1, {{"MAT_NAME_", std::string("IZMENA 1")}}),
                      ticket("S", "U-2", 2, {{"MAT_NAME_", std::string("IZMENA 2")}})});
        script().answer_no("GRUPA KUPONA");
        return ticketlists::write_back(caller);
    }

    std::vector<std::string> all_box_texts() const
    {
        std::vector<std::string> out;
        for (const gui::BoxRecord& b : script_->boxes())
            out.push_back(b.title + "|" + b.text());
        return out;
    }

    // The tickets stay: the working list as it was, the edits in the dated copy.
    void expect_edits_kept()
    {
        EXPECT_EQ(ticket_test::column("KUPON1.DBF", "MAT_NAME_"), (std::vector<std::string>{"S U-1", "S U-2"}));
        const std::string copy = "KUPON0_20250310_100000.DBF";
        ASSERT_TRUE(std::filesystem::exists(copy));
        EXPECT_EQ(ticket_test::column(copy, "MAT_NAME_"), (std::vector<std::string>{"IZMENA 1", "IZMENA 2"}));
        EXPECT_EQ(all_box_texts().back(), "GRUPA KUPONA|Kuponi nisu upisani u radnu listu\nsačuvani su u " + copy);
    }
};

// Another terminal holds the working list exclusive, or a ticket of it locked: the working
// list is in use, not damaged.
TEST_F(ScratchWriteBack, AWorkingListInUseIsToldAsInUseNotAsDamage)
{
    const struct {
        const char* what;
        bool shared;
        std::uint32_t locked;
    } holders[] = {{"the table", false, 0}, {"ticket 2", true, 2}};
    for (const auto& h : holders) {
        SCOPED_TRACE(h.what);
        script_.reset();
        script_ = std::make_unique<gui::Script>();
        std::filesystem::remove("KUPON0_20250310_100000.DBF");
        app_test::make_table("KUPON0.DBF", app::KUPON_STRUCTURE());
        {
            shifts_test::OtherProgram other("KUPON1.DBF", h.shared, h.locked);
            ASSERT_TRUE(other.holding());
            EXPECT_FALSE(edit_and_close());
        }
        const std::vector<std::string> notices = boxes(gui::BoxKind::TableNotAvailable);
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_EQ(notices[0].rfind("PODACI NISU DOSTUPNI|GRUPA KUPONA\n", 0), 0u) << notices[0];
        for (const std::string& t : all_box_texts())
            EXPECT_EQ(rt::UPPER(t).find("OŠTEĆ"), std::string::npos) << t;
        expect_edits_kept();
    }
}

// A working list whose header a check finds damaged: the reason names the damage, and no
// notice blames another program.
TEST_F(ScratchWriteBack, ADamagedWorkingListIsToldWithItsReason)
{
    {
        std::fstream f("KUPON1.DBF", std::ios::binary | std::ios::in | std::ios::out);
        f.write(std::string(32, '\xFF').data(), 32);
    }
    EXPECT_FALSE(edit_and_close());
    EXPECT_TRUE(boxes(gui::BoxKind::TableNotAvailable).empty());
    const std::vector<std::string> errors = boxes(gui::BoxKind::Error);
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors[0].rfind("GRUPA KUPONA|GREŠKA PRI UPISU U RADNU LISTU\nOštećena ili nepoznata tabela", 0), 0u)
        << errors[0];
    EXPECT_NE(errors[0].find("KUPON1.DBF"), std::string::npos) << errors[0];
    const std::string copy = "KUPON0_20250310_100000.DBF";
    EXPECT_EQ(ticket_test::column(copy, "MAT_NAME_"), (std::vector<std::string>{"IZMENA 1", "IZMENA 2"}));
}

} // namespace
