#include <gtest/gtest.h>

#include "app/ticket_tables.h"
#include "mainwindow/working_list_check.h"
#include "runtime/workarea.h"
#include "window_fixture.h"

namespace {

class WorkingListCheck : public mainwindow_test::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        ASSERT_TRUE(app::KUPON_DBF("KUPON1.DBF"));
        ctx().broj___smene = 2;
        ctx().broj___masine = 3;
        ctx().datum___startasmene = rt::CTOD("05.03.2024");
    }
    // Appends one ticket, logically deleted when asked.
    void ticket(bool deleted)
    {
        rt::AreaKeeper keep;
        rt::UseOptions opt;
        opt.shared = false;
        ASSERT_TRUE(rt::USE("KUPON1", opt));
        ASSERT_TRUE(rt::DBAPPEND());
        rt::FIELDPUT("ZNAK_", std::string("B"));
        rt::FIELDPUT("FLAG_", deleted);
        if (deleted)
            rt::DBDELETE();
        rt::DBCLOSEAREA();
    }
};

TEST_F(WorkingListCheck, AnEmptyWorkingListIsANewShiftToOpen)
{
    const int area = rt::SELECT();
    mainwindow::KUPON1KONTROLA();
    EXPECT_EQ(rt::SELECT(), area);
    EXPECT_FALSE(rt::USED("KUPON1"));
    ASSERT_EQ(script().boxes().size(), 1u);
    const gui::BoxRecord& box = script().boxes()[0];
    EXPECT_EQ(box.kind, gui::BoxKind::Error);
    EXPECT_EQ(box.title, "ZADATA JE NOVA NEPOSTOJEĆA SMENA");
    EXPECT_EQ(box.style, "G3");
    EXPECT_EQ(box.lines, (std::vector<std::string>{"NE POSTOJI SMENA (2) SA MAŠINOM (3) OD 05.03.2024",
                                                  "Otvaranje ove smene i mašine je klikom na komandno dugme",
                                                  "                      KUPONI - UPIS U KUPONE > > >",
                                                  "Ili promenite mašinu ili smenu - na postojeću smenu i mašinu",
                                                  ""}));
}

TEST_F(WorkingListCheck, AnyTicketAlsoADeletedOneIsAList)
{
    ticket(true);
    mainwindow::KUPON1KONTROLA();
    ticket(false);
    mainwindow::KUPON1KONTROLA();
    EXPECT_TRUE(script().boxes().empty());
}

TEST_F(WorkingListCheck, AWorkingListHeldElsewhereIsReportedAsUnavailable)
{
    rt::UseOptions hold;
    hold.alias = "HOLD";
    hold.shared = false;
    ASSERT_TRUE(rt::USE("KUPON1", hold));
    mainwindow::KUPON1KONTROLA();
    ASSERT_EQ(script().boxes().size(), 1u);
    EXPECT_EQ(script().boxes()[0].kind, gui::BoxKind::TableNotAvailable);
    EXPECT_EQ(script().boxes()[0].lines.front(), "KUPONI ZA SMENU I MAŠINU");
}

} // namespace
