// What code of the program run from an event throws (a wait's attempt, a process watch's
// callback, a box's keyboard button) never unwinds through Qt's event loops: the box or window
// it ran in closes, and the exception goes on from the call that showed it; the next box works.
#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "driver.h"
#include "platform/gui/backend.h"
#include "platform/gui/boxes.h"
#include "platform/gui/dialog.h"
#include "platform/gui_qt/qt_backend.h"
#include "runtime/busy_wait.h"
#include "runtime/error.h"
#include "support/busy_budget.h"

namespace {

// What work that ends the program throws (the programs' own kind is caught by their main).
struct ProgramEnds {
    int code;
};

class QtLoopFaults : public ::testing::Test {
protected:
    void SetUp() override { gui_qt::install_qt_backend(); }
    void TearDown() override
    {
        gui::install_backend(nullptr);
        gui::when_window_opens(nullptr);
    }
};

bool busy()
{
    rt::set_last_error("Tabela je zauzeta: SMENA.DBF", rt::ErrorKind::Busy);
    return false;
}

// The code it ran threw: what it threw and whether a window of this program stays on the screen.
struct Outcome {
    int code = -1;
    std::string left_open;
};

template <class F>
Outcome thrown_from(F&& shows)
{
    Outcome out;
    try {
        shows();
        ADD_FAILURE() << "nothing was thrown on";
    } catch (const ProgramEnds& e) {
        out.code = e.code;
    }
    QApplication::processEvents();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            out.left_open += w->objectName().toStdString() + " ";
    return out;
}

// A process of the test that ends when told (a byte on its pipe), watched by the program.
class Child {
public:
    Child()
    {
        if (::pipe(pipe_) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            char c;
            (void)!::read(pipe_[0], &c, 1);
            ::_exit(0);
        }
        ::close(pipe_[0]);
    }
    ~Child()
    {
        end();
        ::waitpid(pid_, nullptr, 0);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    int pid() const { return pid_; }
    void end()
    {
        if (pipe_[1] >= 0) {
            (void)!::write(pipe_[1], "x", 1);
            ::close(pipe_[1]);
            pipe_[1] = -1;
        }
    }

private:
    int pipe_[2] = {-1, -1};
    int pid_ = -1;
};

gui::Box box_of(gui::BoxKind kind)
{
    gui::Box box;
    box.kind = kind;
    box.title = "PORUKA";
    box.lines = {"Tekst poruke"};
    return box;
}

// A callback of the program, run from the event loop of whatever box stands when a process it
// watches ends, ends the program: each kind of box or window closes and the end goes on from
// where it was shown.
TEST_F(QtLoopFaults, AProgramsCallbackThatThrowsClosesTheBoxItRanInAndGoesOnFromThere)
{
    const test_support::BusyBudget budget("600000");
    struct Case {
        const char* name;
        std::function<void()> shows;
    };
    gui::GetList list;
    list.push_back(gui::Element{.kind = gui::DCPUSHBUTTON, .caption = "OK", .width = 10, .height = 2});
    const std::vector<Case> cases = {
        {"message", [] { gui::show_box(box_of(gui::BoxKind::Error)); }},
        {"question", [] { gui::show_box(box_of(gui::BoxKind::Question)); }},
        {"input", [] { gui::show_box(box_of(gui::BoxKind::Input)); }},
        {"text", [] { gui::show_box(box_of(gui::BoxKind::ReadOnlyText)); }},
        {"calendar", [] { gui::DC_POPDATE(rt::Date::from_ymd(2024, 3, 1)); }},
        {"wait", [] { rt::wait_while_busy("SMENA.DBF", busy); }},
        {"window", [&list] { gui::DC_READGUI(list, {.title = "PROZOR"}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Child child;
        ASSERT_TRUE(gui::when_process_ends(child.pid(), [] { throw ProgramEnds{7}; }));
        Driver driver;
        driver.then([&child](QDialog*) { child.end(); });
        const Outcome out = thrown_from(c.shows);
        EXPECT_EQ(out.code, 7);
        EXPECT_EQ(out.left_open, "");
        EXPECT_TRUE(driver.done());
    }
    // Qt goes on as before: the next box is shown and answered.
    Driver driver;
    driver.then([](QDialog* d) { button(d, "OK")->click(); });
    EXPECT_EQ(gui::show_box(box_of(gui::BoxKind::Error)).button, 1);
}

// The wait's attempt ends the program: at once, after a box of its own was taken note of (the
// folder cannot be locked, then its OK), or from the box of a wait inside it (a wait within the
// wait). Nothing is attempted after it, and the end goes on from the wait.
TEST_F(QtLoopFaults, AWaitsAttemptThatEndsTheProgramClosesTheWaitAndEndsItFromThere)
{
    const test_support::BusyBudget budget("600000");
    struct Case {
        const char* name;
        std::function<bool()> attempt;
        int boxes;   // shown before the end (the wait's own box first)
    };
    int attempts = 0;
    bool second_up = false;   // the box the attempt shows, or its own wait's
    const std::vector<Case> cases = {
        {"at once", [] { throw ProgramEnds{3}; return false; }, 1},
        {"after its own box", [] {
             gui::Box box = box_of(gui::BoxKind::Error);
             box.title = "ZAKLJUČAVANJE NIJE MOGUĆE";
             gui::show_box(box);
             throw ProgramEnds{3};
             return false;
         }, 2},
        {"from a wait inside it", [&second_up] {
             rt::wait_while_busy("KUPON.LCK", [&second_up] {
                 if (!second_up)
                     return busy();
                 throw ProgramEnds{3};
             });
             return false;
         }, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        attempts = 0;
        second_up = false;
        int shown = 0;
        Driver driver;
        bool box_up = false;
        driver.then([&](QDialog* d) {
            ++shown;
            EXPECT_EQ(d->objectName(), "kupon-busy-wait");
            box_up = true;
        });
        for (int b = 1; b < c.boxes; ++b)
            driver.then([&](QDialog* d) {
                ++shown;
                second_up = true;
                if (QAbstractButton* ok = button(d, "OK"))
                    ok->click();
            });
        const Outcome out = thrown_from([&] {
            rt::wait_while_busy("SMENA.DBF", [&] {
                ++attempts;
                if (!box_up)
                    return busy();
                return c.attempt();
            });
        });
        EXPECT_EQ(out.code, 3);
        EXPECT_EQ(out.left_open, "");
        EXPECT_EQ(shown, c.boxes);
        EXPECT_TRUE(driver.done());
    }
}

// A fault thrown while a progress bar's events are handled on the way goes on from the step
// that handled them.
TEST_F(QtLoopFaults, AFaultWhileAProgressBarPaintsGoesOnFromItsStep)
{
    gui::Box open = box_of(gui::BoxKind::ProgressOpen);
    open.total = 10;
    gui::show_box(open);
    Child child;
    ASSERT_TRUE(gui::when_process_ends(child.pid(), [] { throw ProgramEnds{5}; }));
    child.end();
    // Ended (not yet reaped): the watch is told at the next events handled.
    siginfo_t info{};
    ASSERT_EQ(::waitid(P_PID, static_cast<id_t>(child.pid()), &info, WEXITED | WNOWAIT), 0);
    const Outcome out = thrown_from([] {
        gui::Box step = box_of(gui::BoxKind::ProgressStep);
        for (int i = 1; i < 1000; ++i) {
            step.step = i % 10;
            gui::show_box(step);
        }
    });
    EXPECT_EQ(out.code, 5);
    gui::show_box(box_of(gui::BoxKind::ProgressClose));
}

// The input box's keyboard button runs the program's hook: what the hook throws closes the box.
TEST_F(QtLoopFaults, TheKeyboardButtonsHookThatThrowsClosesTheInputBox)
{
    gui::Box box = box_of(gui::BoxKind::Input);
    box.keyboard = [] { throw ProgramEnds{4}; };
    Driver driver;
    driver.then([](QDialog* d) { d->findChild<QPushButton*>("kupon-box-keyboard")->click(); });
    const Outcome out = thrown_from([&] { gui::show_box(box); });
    EXPECT_EQ(out.code, 4);
    EXPECT_EQ(out.left_open, "");
}

} // namespace
