// A table view over a real work area: rows in the area's order and filter, the
// record pointer following the view, and the caller's current area left alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "platform/gui/dialog.h"
#include "platform/gui/script.h"
#include "runtime/text.h"
#include "runtime/workarea.h"

namespace {

namespace fs = std::filesystem;

class GuiBrowseWorkarea : public ::testing::Test {
protected:
    // Works in a fresh folder under the temp directory, named by the process id and made the
    // current directory so the tables are created there. TearDown restores the old directory
    // before removing this one.
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() / ("kupon_gui_browse_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        old_ = fs::current_path();
        fs::current_path(dir_);
        ASSERT_TRUE(rt::DBCREATE("ART", {{"NAZIV", 'C', 20, 0}}));
        ASSERT_TRUE(rt::USE("ART", {.alias = "SIFARNIK1"}));
        // The rows are appended in the order ŽICA, ULJE, ŠRAF, so record 2 is ULJE and record 3 is
        // ŠRAF.
        for (const char* name : {"ŽICA", "ULJE", "ŠRAF"}) {
            ASSERT_TRUE(rt::DBAPPEND());
            rt::FIELDPUT("NAZIV", rt::Value{std::string(name)});
        }
        rt::DBGOTOP();
        ASSERT_TRUE(rt::DBCREATE("OTHER", {{"X", 'C', 1, 0}}));
        ASSERT_TRUE(rt::USE("OTHER"));   // the caller's current area while the view runs
    }
    void TearDown() override
    {
        rt::DBCLOSEALL();
        fs::current_path(old_);
        fs::remove_all(dir_);
    }
    fs::path dir_, old_;
};

TEST_F(GuiBrowseWorkarea, RowsFollowTheAreaAndItsRecordPointer)
{
    gui::GetList list;
    list.push_back(gui::Element{.kind = gui::DCBROWSE, .id = "oBrowse", .workarea = "SIFARNIK1"});
    // The column reads NAZIV through the SIFARNIK1 alias rather than the current area, so it works
    // while OTHER is selected.
    list.push_back(gui::Element{.kind = gui::DCBROWSECOL, .caption = "NAZIV", .parent = "oBrowse",
                                .link = {[] { return rt::FIELDGET("SIFARNIK1", "NAZIV"); }, {}}});
    int other = rt::SELECT();
    gui::Script script;
    script.on_dialog("ARTIKLI", [&](gui::Dialog& d) {
        EXPECT_EQ(d.row_count(), 3);
        EXPECT_EQ(d.current_row(), 1);
        // Moving the view to row 3 moves SIFARNIK1's pointer to record 3 while OTHER stays
        // selected.
        d.row(3);
        EXPECT_EQ(rt::TRIM(d.row_texts()[0]), "ŠRAF");
        EXPECT_EQ(rt::SELECT(), other);
        rt::SELECT("SIFARNIK1");
        EXPECT_EQ(rt::RECNO(), 3u);
        ASSERT_TRUE(rt::DBAPPEND());                    // a row added by an operation
        rt::FIELDPUT("NAZIV", rt::Value{std::string("NOVO")});
        rt::DBGOTOP();
        // The area is changed directly and OTHER is selected again before the refresh, so the view
        // must pick up the new record and the filter on its own.
        rt::DBSETFILTER([] { return rt::TRIM(rt::as_text(rt::FIELDGET("NAZIV"))) != "ULJE"; });
        rt::SELECT(other);
        gui::BROWSE_REFRESHALL(gui::object(list, "oBrowse"));
        EXPECT_EQ(d.row_count(), 3);                    // four rows, one filtered out
        // Going to the bottom lands on NOVO, the appended record.
        gui::BROWSE_GOBOTTOM(gui::object(list, "oBrowse"));
        EXPECT_EQ(d.current_row(), 3);
        EXPECT_EQ(rt::TRIM(d.row_texts()[0]), "NOVO");
        EXPECT_EQ(rt::SELECT(), other);
        d.close();
    });
    gui::DialogOptions o;
    o.title = "ARTIKLI";
    gui::DC_READGUI(list, o);
    script.verify();
}

TEST_F(GuiBrowseWorkarea, FieldLinkEditsTheCurrentRecordOfItsArea)
{
    rt::SELECT("SIFARNIK1");
    rt::DBGOTO(2);
    // Makes OTHER current and notes its number, so the check inside the dialog can show that
    // editing the get does not change the current area.
    int other = rt::SELECT("OTHER") ? rt::SELECT() : 0;
    gui::GetList card;
    // The get is anchored to SIFARNIK1's NAZIV, and its default id is the GET_NAZIV used in the
    // dialog below.
    card.push_back(gui::Element{.kind = gui::DCGET, .link = gui::DC_GETANCHORCB("SIFARNIK1", "NAZIV"),
                                .id = gui::DC_GETIDDEFAULT("NAZIV")});
    gui::Script script;
    script.on_dialog("ARTIKAL", [&](gui::Dialog& d) {
        EXPECT_EQ(rt::TRIM(d.text("GET_NAZIV")), "ULJE");
        EXPECT_TRUE(d.type("GET_NAZIV", "ULJE MOTORNO"));
        EXPECT_EQ(rt::SELECT(), other);
        d.close();
    });
    gui::DialogOptions o;
    o.title = "ARTIKAL";
    gui::DC_READGUI(card, o);
    script.verify();
    // The typed text reached record 2, read by alias after the dialog closed, and the record
    // pointer did not move.
    EXPECT_EQ(rt::TRIM(rt::as_text(rt::FIELDGET("SIFARNIK1", "NAZIV"))), "ULJE MOTORNO");
    rt::SELECT("SIFARNIK1");
    EXPECT_EQ(rt::RECNO(), 2u);
}

} // namespace
