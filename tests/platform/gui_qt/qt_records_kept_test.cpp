// A window's table view that reads its rows, and a window's action, while a box stands over
// work under way leave the work's record where the work left it: at the end of the table, on a
// record appended since the rows were read, in the order it chose; what the work writes next
// goes there, never to another record.
#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTableView>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <unistd.h>

#include "driver.h"
#include "platform/gui/backend.h"
#include "platform/gui/dialog.h"
#include "platform/gui_qt/qt_backend.h"
#include "platform/gui_qt/qt_browse.h"
#include "runtime/busy_wait.h"
#include "runtime/error.h"
#include "runtime/text.h"
#include "runtime/workarea.h"
#include "support/busy_budget.h"

namespace {

namespace fs = std::filesystem;
using gui::Element;
using gui::GetList;

std::string name_here() { return rt::TRIM(rt::as_text(rt::FIELDGET("NAME"))); }

// Where an area stands.
struct Place {
    std::uint32_t recno;
    bool eof;
    int order;
    bool operator==(const Place&) const = default;
};

Place place_of(const std::string& alias)
{
    const rt::AreaKeeper keep;
    rt::SELECT(alias);
    return Place{rt::RECNO(), rt::EOF_(), rt::ORDNUMBER()};
}

std::string describe(const Place& p)
{
    return "record " + std::to_string(p.recno) + (p.eof ? " (end)" : "") + ", order " + std::to_string(p.order);
}

void PrintTo(const Place& p, std::ostream* os)
{
    *os << describe(p);
}

class QtRecordsKept : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() / ("kupon_qt_records_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        old_ = fs::current_path();
        fs::current_path(dir_);
        gui_qt::install_qt_backend();
    }
    // The register ART and the list's table RAD1 of three tickets, indexed by name, in natural
    // order on the first.
    static void make_tables()
    {
        rt::DBCLOSEALL();
        ASSERT_TRUE(rt::DBCREATE("ART", {{"ROBS_", 'C', 5, 0}}));
        ASSERT_TRUE(rt::DBCREATE("TICKETS", {{"NAME", 'C', 20, 0}}));
        ASSERT_TRUE(rt::USE("ART", {.alias = "ART"}));
        ASSERT_TRUE(rt::USE("TICKETS", {.alias = "RAD1"}));
        for (const char* name : {"PRVI", "DRUGI", "TREĆI"})
            ASSERT_TRUE(rt::DBAPPEND(std::vector<rt::Value>{rt::Value{std::string(name)}}));
        ASSERT_TRUE(rt::INDEX_ON("NAME", "TICKETS_NAME.NTX"));
        rt::DBUNLOCK();
        rt::ORDSETFOCUS(0);
        rt::DBGOTOP();
    }
    void TearDown() override
    {
        gui::install_backend(nullptr);
        rt::DBCLOSEALL();
        fs::current_path(old_);
        fs::remove_all(dir_);
    }
    // A list over RAD1: a field whose lost focus moves RAD1 (as a look-up of the window's own
    // does), the view, and RADI: the work, which puts its area where the case says, waits for a
    // table held by another program, and writes its record after the wait.
    void build(GetList& list, const std::function<void()>& place, const std::string& work_alias)
    {
        list.push_back(Element{.kind = gui::DCGET, .row = 1, .width = 10, .link = gui::link(typed),
                               .lost_focus = [] {
                                   rt::ORDSETFOCUS(0);
                                   rt::DBGOTOP();
                               },
                               .id = "oField"});
        list.push_back(Element{.kind = gui::DCBROWSE, .row = 3, .width = 30, .height = 6, .id = "oBrowse",
                               .workarea = "RAD1"});
        list.push_back(Element{.kind = gui::DCBROWSECOL, .caption = "NAZIV", .width = 20, .parent = "oBrowse",
                               .link = {[] { return rt::Value{name_here()}; }, {}}});
        list.push_back(Element{.kind = gui::DCPUSHBUTTON, .caption = "RADI", .row = 10, .width = 10, .height = 2,
                               .action = [this, place, work_alias] {
                                   place();
                                   before = place_of("RAD1");
                                   work_before = place_of(work_alias);
                                   const int work = rt::SELECT();
                                   waited = rt::wait_while_busy("ART.DBF", [this] {
                                       if (!released) {
                                           rt::set_last_error("Tabela je zauzeta: ART.DBF", rt::ErrorKind::Busy);
                                           return false;
                                       }
                                       return true;
                                   });
                                   work_selected = rt::SELECT() == work;
                                   after = place_of("RAD1");
                                   work_after = place_of(work_alias);
                                   if (rt::ALIAS() == "RAD1" && !rt::EOF_())
                                       rt::FIELDPUT("NAME", rt::Value{std::string("UPISANO")});
                               }});
        list.push_back(Element{.kind = gui::DCPUSHBUTTON, .caption = "EXIT", .row = 13, .width = 10, .height = 2,
                               .action = [&list] { gui::DC_READGUIEVENT(6, list); }});
    }

    // The names of the table's records by number.
    static std::vector<std::string> names()
    {
        const rt::AreaKeeper keep;
        rt::SELECT("RAD1");
        std::vector<std::string> all;
        const Place was = place_of("RAD1");
        for (std::uint32_t r = 1; r <= rt::LASTREC(); ++r) {
            rt::DBGOTO(r);
            all.push_back(name_here());
        }
        rt::DBGOTO(was.recno);
        return all;
    }

    fs::path dir_, old_;
    std::string typed = "          ";
    bool released = false;
    bool waited = false;
    bool work_selected = false;
    Place before{}, after{}, work_before{}, work_after{};
};

// While the wait box stands, the window's field loses the focus for the box (its action moves
// RAD1 to the top in natural order) and the view reads every row again.
TEST_F(QtRecordsKept, WhatAWindowDoesInsideABoxLeavesTheWorksRecordWhereItWas)
{
    const test_support::BusyBudget budget("60000");
    struct Case {
        const char* name;
        std::function<void()> place;
        std::string work_alias;   // the area the work has selected during the wait
        std::vector<std::string> names_after;
    };
    const std::vector<Case> cases = {
        {"at the end of the table", [] { rt::DBGOBOTTOM(); rt::DBSKIP(1); }, "RAD1", {"PRVI", "DRUGI", "TREĆI"}},
        {"on a record appended since the rows were read",
         [] { ASSERT_TRUE(rt::DBAPPEND(std::vector<rt::Value>{rt::Value{std::string("ČETVRTI")}})); }, "RAD1",
         {"PRVI", "DRUGI", "TREĆI", "UPISANO"}},
        {"in the order of the names", [] {
             rt::ORDSETFOCUS(1);
             rt::DBGOTO(2);
         }, "RAD1", {"PRVI", "UPISANO", "TREĆI"}},
        {"the view's area at its end, another selected", [] {
             rt::DBGOBOTTOM();
             rt::DBSKIP(1);
             rt::SELECT("ART");
         }, "ART", {"PRVI", "DRUGI", "TREĆI"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        make_tables();
        released = false;
        GetList list;
        build(list, c.place, c.work_alias);
        QDialog* window = nullptr;
        std::vector<QString> rows;
        Driver driver;
        driver.then([&](QDialog* d) {
                  window = d;
                  d->findChild<QLineEdit*>("oField")->setFocus();
                  button(d, "RADI")->click();
                  button(d, "EXIT")->click();
              })
            .then([&](QDialog* box) {
                ASSERT_EQ(box->objectName(), "kupon-busy-wait");
                QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
                QApplication::sendEvent(window->findChild<QLineEdit*>("oField"), &out);
                auto* view = window->findChild<QTableView*>("oBrowse");
                static_cast<gui_qt::BrowseModel*>(view->model())->reload();
                for (int r = 0; r < view->model()->rowCount(); ++r)
                    rows.push_back(view->model()->index(r, 0).data().toString());
                released = true;
            });
        EXPECT_TRUE(gui::DC_READGUI(list, {.title = "LISTA"}));
        EXPECT_TRUE(driver.done());
        EXPECT_TRUE(waited);
        EXPECT_FALSE(rows.empty());
        EXPECT_TRUE(work_selected);
        EXPECT_EQ(after, before);
        EXPECT_EQ(work_after, work_before);
        EXPECT_EQ(names(), c.names_after);
    }
}

} // namespace
