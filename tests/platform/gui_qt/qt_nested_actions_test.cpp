// Actions of a window delivered while work under way spins an event loop over it (the wait for
// a table another program holds, in the middle of a look-up that has selected its new, still
// empty work area): they run with the window's own work area and give the work its own back;
// a fault there is shown in the error box and the window stays; a window asked to close there
// closes once the work has returned.
#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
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

class QtNestedActions : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() / ("kupon_qt_nested_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        old_ = fs::current_path();
        fs::current_path(dir_);
        ASSERT_TRUE(rt::DBCREATE("ART", {{"ROBS_", 'C', 5, 0}}));
        ASSERT_TRUE(rt::DBCREATE("TICKETS", {{"NAME", 'C', 20, 0}}));
        ASSERT_TRUE(rt::USE("TICKETS", {.alias = "RAD1"}));
        for (const char* name : {"PRVI", "DRUGI", "TREĆI"})
            ASSERT_TRUE(rt::DBAPPEND(std::vector<rt::Value>{rt::Value{std::string(name)}}));
        rt::DBGOTOP();
        own_ = rt::SELECT();
        gui_qt::install_qt_backend();
    }
    void TearDown() override
    {
        gui::install_backend(nullptr);
        rt::DBCLOSEALL();
        fs::current_path(old_);
        fs::remove_all(dir_);
    }

    // A card over the current area RAD1: a caption, a field and a table view that read it as the
    // current area; the field's lost focus reads it and refreshes the card (as a ticket card's
    // fields do); TRAŽI looks up the register ART as the look-ups do (a new area selected, then
    // opened with the wait while it is held); EXIT closes.
    void build(GetList& list)
    {
        list.push_back(Element{.kind = gui::DCSAYGET, .caption = [] { return "Naziv: " + name_here(); },
                               .id = "oNaziv"});
        list.push_back(Element{.kind = gui::DCGET, .row = 2, .width = 10, .link = gui::link(typed),
                               .lost_focus = [this, &list] {
                                   if (fault)
                                       fault();
                                   read.push_back(name_here());
                                   gui::DC_GETREFRESH(list);
                               },
                               .id = "oField"});
        list.push_back(Element{.kind = gui::DCBROWSE, .row = 4, .width = 30, .height = 6, .id = "oBrowse",
                               .workarea = "RAD1"});
        list.push_back(Element{.kind = gui::DCBROWSECOL, .caption = "NAZIV", .width = 20, .parent = "oBrowse",
                               .link = {[] { return rt::Value{name_here()}; }, {}}});
        list.push_back(Element{.kind = gui::DCPUSHBUTTON, .caption = "TRAŽI", .row = 11, .width = 10, .height = 2,
                               .action = [this] {
                                   rt::AreaKeeper keep;
                                   looked_up = rt::wait_while_busy("ART.DBF", [this] {
                                       rt::SELECT(0);   // the new area, empty while the register is held
                                       if (!released) {
                                           rt::set_last_error("Tabela je zauzeta: ART.DBF", rt::ErrorKind::Busy);
                                           return false;
                                       }
                                       return rt::USE("ART", {.alias = "ART"});
                                   });
                                   work_alias = rt::ALIAS();
                                   if (looked_up)
                                       rt::DBCLOSEAREA();
                               }});
        list.push_back(Element{.kind = gui::DCPUSHBUTTON, .caption = "EXIT", .row = 14, .width = 10, .height = 2,
                               .action = [&list] { gui::DC_READGUIEVENT(6, list); }});
    }

    // The card's first step: TRAŽI, and once the look-up has returned (the card still open),
    // EXIT.
    static Driver::Step look_up_and_exit(QDialog*& card)
    {
        return [&card](QDialog* d) {
            card = d;
            button(d, "TRAŽI")->click();
            EXPECT_TRUE(d->isVisible());
            button(d, "EXIT")->click();
        };
    }

    // What the window system does as the wait box takes the keyboard: the card's field loses
    // the focus for the box's window.
    static void box_takes_the_focus(QDialog* card)
    {
        auto* field = card->findChild<QLineEdit*>("oField");
        ASSERT_TRUE(field);
        QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(field, &out);
    }

    fs::path dir_, old_;
    int own_ = 0;
    std::string typed = "          ";
    std::function<void()> fault;
    std::vector<std::string> read;
    bool released = false;
    bool looked_up = false;
    std::string work_alias;
};

// Inside the wait the field's lost focus and the view's rows read the card's own ticket, and the
// look-up gets back its own new area; the card stays open and goes on.
TEST_F(QtNestedActions, AnActionInsideAWaitSeesItsWindowsOwnAreaAndGivesTheWorkItsOwnBack)
{
    const test_support::BusyBudget budget("60000");
    GetList list;
    build(list);
    QDialog* card = nullptr;
    QString caption, row_read;
    Driver driver;
    driver.then(look_up_and_exit(card))
        .then([&](QDialog* box) {
            ASSERT_EQ(box->objectName(), "kupon-busy-wait");
            box_takes_the_focus(card);
            caption = card->findChild<QLabel*>("oNaziv")->text();
            // The view paints its rows again while the box stands.
            auto* view = card->findChild<QTableView*>("oBrowse");
            ASSERT_TRUE(view);
            static_cast<gui_qt::BrowseModel*>(view->model())->reload();
            view->grab();
            row_read = view->model()->index(1, 0).data().toString();
            EXPECT_TRUE(card->isVisible());
            released = true;
        });
    EXPECT_TRUE(gui::DC_READGUI(list, {.title = "KARTICA"}));
    EXPECT_TRUE(driver.done());
    EXPECT_TRUE(looked_up);
    EXPECT_EQ(work_alias, "ART");
    ASSERT_FALSE(read.empty());
    for (const std::string& r : read)
        EXPECT_EQ(r, "PRVI");
    EXPECT_EQ(caption, "Naziv: PRVI");
    EXPECT_EQ(row_read, "DRUGI");
    EXPECT_EQ(rt::SELECT(), own_);
}

// A fault of an action inside the wait is shown in the error box; the wait goes on and ends, and
// the card stays open and closes by its EXIT, the program going on.
TEST_F(QtNestedActions, AFaultInsideAWaitIsShownAndTheWindowStays)
{
    const test_support::BusyBudget budget("60000");
    GetList list;
    build(list);
    fault = [] { throw rt::Error("Nešto je puklo", "", "FIELDGET"); };
    QDialog* card = nullptr;
    QString shown;
    Driver driver;
    driver.then(look_up_and_exit(card))
        .then([&](QDialog*) { box_takes_the_focus(card); })
        .then([&](QDialog* box) {
            if (auto* text = box->findChild<QLabel*>("kupon-box-text"))
                shown = text->text();
            EXPECT_TRUE(card->isVisible());
            fault = nullptr;
            released = true;
            button(box, "OK")->click();
        });
    EXPECT_NO_THROW(EXPECT_TRUE(gui::DC_READGUI(list, {.title = "KARTICA"})));
    EXPECT_TRUE(driver.done());
    EXPECT_TRUE(looked_up);
    EXPECT_TRUE(shown.contains("Nešto je puklo")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("FIELDGET")) << shown.toStdString();
}

// Another failure (one that ends the program) inside the wait does not close the window under
// the box: it closes once the look-up has returned, and the failure reaches the caller.
TEST_F(QtNestedActions, AWindowEndedInsideAWaitClosesOnceTheWorkHasReturned)
{
    const test_support::BusyBudget budget("60000");
    GetList list;
    build(list);
    fault = [] { throw std::runtime_error("KRAJ"); };
    QDialog* card = nullptr;
    bool open_after_fault = false;
    Driver driver;
    driver.then([&](QDialog* d) {
              card = d;
              button(d, "TRAŽI")->click();
          })
        .then([&](QDialog*) {
            box_takes_the_focus(card);
            fault = nullptr;
            // The events the fault posted run inside the box before the look-up ends.
            QTimer::singleShot(0, card, [&] {
                QTimer::singleShot(0, card, [&] {
                    open_after_fault = card->isVisible();
                    released = true;
                });
            });
        });
    try {
        gui::DC_READGUI(list, {.title = "KARTICA"});
        ADD_FAILURE() << "the failure was lost";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "KRAJ");
    }
    EXPECT_TRUE(driver.done());
    EXPECT_TRUE(open_after_fault);
    EXPECT_TRUE(looked_up);
}

} // namespace
