/*
 * Tests KUPON1KONTROLA, the check of the working list KUPON1.DBF against the context's shift 2,
 * machine 3 and start date 05.03.2024. Each test writes tickets through ticket(), registers or
 * drops the program's list user, calls the check and reads the boxes that the scripted backend
 * recorded. The outcome depends on both the tickets in the table and the registered list. It is a
 * new-shift error box, a box for a missing shift, or a table-not-available box when the table is
 * held exclusively elsewhere.
 */
#include <gtest/gtest.h>

#include "app/list_users.h"
#include "app/ticket_tables.h"
#include "runtime/files.h"
#include "mainwindow/working_list_check.h"
#include "runtime/workarea.h"
#include "window_fixture.h"

namespace {

class WorkingListCheck : public mainwindow_test::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // The working list starts empty; tests that need tickets add them with ticket().
        ASSERT_TRUE(app::KUPON_DBF("KUPON1.DBF"));
        ctx().broj___smene = 2;
        ctx().broj___masine = 3;
        ctx().datum___startasmene = rt::CTOD("05.03.2024");
    }
    void TearDown() override
    {
        // The list registration is process state, so it is dropped before the base teardown;
        // otherwise the next test would start with it.
        app::drop_list_user();
        WindowTest::TearDown();
    }
    // Appends one ticket of list `list`, logically deleted when asked.
    void ticket(bool deleted, const std::string& list = "OWN")
    {
        rt::AreaKeeper keep;
        rt::UseOptions opt;
        opt.shared = false;
        ASSERT_TRUE(rt::USE("KUPON1", opt));
        ASSERT_TRUE(rt::DBAPPEND());
        rt::FIELDPUT("ZNAK_", std::string("B"));
        rt::FIELDPUT("FLAG_", deleted);
        rt::FIELDPUT("UUIDSMENE_", list);
        if (deleted)
            rt::DBDELETE();
        rt::DBCLOSEAREA();
    }
    // The titles of the boxes shown from the `from`th on.
    std::vector<std::string> titles(std::size_t from)
    {
        std::vector<std::string> out;
        // Reading from `from` on lets a caller look only at the boxes added by one call.
        for (std::size_t i = from; i < script().boxes().size(); ++i)
            out.push_back(script().boxes()[i].title);
        return out;
    }
};

TEST_F(WorkingListCheck, AnEmptyWorkingListIsANewShiftToOpen)
{
    // The current area is noted so the test can show that the check restores it and leaves KUPON1
    // closed.
    const int area = rt::SELECT();
    mainwindow::KUPON1KONTROLA();
    EXPECT_EQ(rt::SELECT(), area);
    EXPECT_FALSE(rt::USED("KUPON1"));
    ASSERT_EQ(script().boxes().size(), 1u);
    const gui::BoxRecord& box = script().boxes()[0];
    EXPECT_EQ(box.kind, gui::BoxKind::Error);
    EXPECT_EQ(box.title, "ZADATA JE NOVA NEPOSTOJEĆA SMENA");
    EXPECT_EQ(box.style, "G3");
    // The first line takes shift 2, machine 3 and 05.03.2024 from the context set in SetUp; the
    // box ends with an empty line.
    EXPECT_EQ(box.lines, (std::vector<std::string>{"NE POSTOJI SMENA (2) SA MAŠINOM (3) OD 05.03.2024",
                                                  "Otvaranje ove smene i mašine je klikom na komandno dugme",
                                                  "                      KUPONI - UPIS U KUPONE > > >",
                                                  "Ili promenite mašinu ili smenu - na postojeću smenu i mašinu",
                                                  ""}));
}

// The new-shift box comes only when this program's own list is not in the working list:
// another program's list there does not count, and any ticket of its own (a deleted one too) is
// its list.
TEST_F(WorkingListCheck, OnlyTheProgramsOwnListCountsAsItsShift)
{
    struct Case {
        const char* name;
        std::vector<std::pair<bool, const char*>> tickets;   // deleted, list
        const char* registered;                              // nullptr: no list loaded
        bool new_shift_box;
    };
    const Case cases[] = {
        {"own list", {{false, "OWN"}}, "OWN", false},
        {"own list, a deleted ticket", {{true, "OWN"}}, "OWN", false},
        {"own list after another's", {{false, "OTHER"}, {false, "OWN"}}, "OWN", false},
        {"only another program's list", {{false, "OTHER"}}, "OWN", true},
        {"another's list, no list loaded", {{false, "OTHER"}}, nullptr, true},
        {"empty working list, no list loaded", {}, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case builds its own table here and erases it at the end of the loop body, so
        // tickets never carry from one case into the next.
        ASSERT_TRUE(app::KUPON_DBF("KUPON1.DBF", true));
        for (const auto& [deleted, list] : c.tickets)
            ASSERT_NO_FATAL_FAILURE(ticket(deleted, list));
        // The registration is dropped first, so a case whose `registered` is null runs with no
        // list loaded.
        app::drop_list_user();
        if (c.registered) {
            ASSERT_TRUE(app::register_list_user(c.registered));
        }
        const std::size_t before = script().boxes().size();
        mainwindow::KUPON1KONTROLA();
        EXPECT_EQ(titles(before), c.new_shift_box ? std::vector<std::string>{"ZADATA JE NOVA NEPOSTOJEĆA SMENA"}
                                            : std::vector<std::string>{});
        rt::FERASE("KUPON1.DBF");
    }
}

// A context without a shift number or start date is not a new shift: the box says what to
// choose.
TEST_F(WorkingListCheck, AContextWithoutAShiftSaysWhatToChoose)
{
    // Only the shift number is cleared; the machine and start date from SetUp stay set.
    ctx().broj___smene = 0;
    mainwindow::KUPON1KONTROLA();
    ASSERT_EQ(script().boxes().size(), 1u);
    EXPECT_EQ(script().boxes()[0].title, "KUPONI ZA SMENU I MAŠINU");
    EXPECT_EQ(script().boxes()[0].lines[0], "SMENA NIJE ZADATA");
    EXPECT_EQ(script().boxes()[0].lines[1], "Nije izabrana smena");
}

TEST_F(WorkingListCheck, AWorkingListHeldElsewhereIsReportedAsUnavailable)
{
    ticket(false);
    ASSERT_TRUE(app::register_list_user("OWN"));
    rt::UseOptions hold;
    hold.alias = "HOLD";
    hold.shared = false;
    // Opening KUPON1 unshared under another alias holds it, so the check cannot open it and
    // reports that instead of judging the shift.
    ASSERT_TRUE(rt::USE("KUPON1", hold));
    mainwindow::KUPON1KONTROLA();
    ASSERT_EQ(script().boxes().size(), 1u);
    EXPECT_EQ(script().boxes()[0].kind, gui::BoxKind::TableNotAvailable);
    EXPECT_EQ(script().boxes()[0].lines.front(), "KUPONI ZA SMENU I MAŠINU");
}

} // namespace
