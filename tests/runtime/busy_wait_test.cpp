// The one wait for what another program holds: the quiet moment, the box, giving up, the budget.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "runtime/busy_wait.h"
#include "runtime/error.h"
#include "support/busy_budget.h"

namespace {

using Budget = test_support::BusyBudget;

// A presenter that records what it was shown and polls as told.
struct Shown {
    std::vector<std::string> what;
    int polls_before_giving_up = -1;   // -1: never gives up
    rt::WaitPresenter previous;
    Shown()
    {
        previous = rt::set_wait_presenter([this](const std::string& w, const std::function<bool()>& poll) {
            what.push_back(w);
            for (int n = 0;; ++n) {
                if (n == polls_before_giving_up)
                    return false;
                if (poll())
                    return true;
            }
        });
    }
    ~Shown() { rt::set_wait_presenter(previous); }
};

bool busy(const char* text)
{
    rt::set_last_error(text, rt::ErrorKind::Busy);
    return false;
}

TEST(BusyWait, TheBudgetIsTwentySecondsUnlessSetForATest)
{
    ::unsetenv("KUPON_BUSY_WAIT_MS");
    EXPECT_EQ(rt::busy_budget(), std::chrono::seconds(20));
    {
        const Budget b("1500");
        EXPECT_EQ(rt::busy_budget(), std::chrono::milliseconds(1500));
    }
    for (const char* wrong : {"", "x", "-5", "0", "12abc"}) {
        const Budget b(wrong);
        EXPECT_EQ(rt::busy_budget(), std::chrono::seconds(20)) << wrong;
    }
}

// A hold that ends within the quiet moment shows nothing; one that lasts shows the box with
// what is awaited, and the wait goes on through the box's polls to its end.
TEST(BusyWait, TheBoxComesOnlyAfterTheQuietMomentAndNamesWhatIsAwaited)
{
    Shown shown;
    int tries = 0;
    const auto quick = std::chrono::steady_clock::now();
    EXPECT_TRUE(rt::wait_while_busy("ZASTOJI.DBF (RAZLOZI ZASTOJA)", [&] { return ++tries >= 3 || busy("zauzeta"); }));
    EXPECT_EQ(tries, 3);
    // Two pauses are well within the quiet moment, unless a busy computer stretched them.
    if (std::chrono::steady_clock::now() - quick < rt::kQuietBusyWait) {
        EXPECT_TRUE(shown.what.empty());
    }

    const auto start = std::chrono::steady_clock::now();
    bool box_up = false;
    EXPECT_TRUE(rt::wait_while_busy("ZASTOJI.DBF (RAZLOZI ZASTOJA)", [&] {
        box_up = !shown.what.empty();
        return box_up || busy("Tabela je zauzeta: ZASTOJI.DBF");
    }));
    EXPECT_GE(std::chrono::steady_clock::now() - start, rt::kQuietBusyWait);
    ASSERT_EQ(shown.what.size(), 1u);
    EXPECT_EQ(shown.what[0], "ZASTOJI.DBF (RAZLOZI ZASTOJA)");
    EXPECT_FALSE(rt::busy_wait_given_up());

    // Without a name, the refusal says what is awaited.
    shown.what.clear();
    EXPECT_TRUE(rt::wait_while_busy("", [&] { return !shown.what.empty() || busy("Tabela je zauzeta: SMENA.DBF"); }));
    ASSERT_EQ(shown.what.size(), 1u);
    EXPECT_EQ(shown.what[0], "Tabela je zauzeta: SMENA.DBF");
}

TEST(BusyWait, AnyOtherFailureEndsTheWaitAtOnce)
{
    Shown shown;
    int tries = 0;
    EXPECT_FALSE(rt::wait_while_busy("X.DBF", [&] {
        ++tries;
        rt::set_last_error("Oštećena tabela", rt::ErrorKind::Failed);
        return false;
    }));
    EXPECT_EQ(tries, 1);
    EXPECT_EQ(rt::last_error(), "Oštećena tabela");
    EXPECT_TRUE(shown.what.empty());
}

// Giving up in the box ends the wait with no further attempt, as a refused open: the last
// refusal stays, kind Busy.
TEST(BusyWait, GivingUpEndsTheWaitAtOnceAsARefusal)
{
    const Budget budget("600000");
    Shown shown;
    shown.polls_before_giving_up = 2;
    int tries_in_box = 0;
    EXPECT_FALSE(rt::wait_while_busy("SMENA.DBF (SMENA)", [&] {
        tries_in_box += !shown.what.empty();
        return busy("DATOTEKA JE OTVORENA: SMENA.DBF");
    }));
    EXPECT_TRUE(rt::busy_wait_given_up());
    EXPECT_EQ(tries_in_box, 2);
    EXPECT_EQ(rt::last_error(), "DATOTEKA JE OTVORENA: SMENA.DBF");
    EXPECT_EQ(rt::last_error_kind(), rt::ErrorKind::Busy);
}

// A wait inside another's attempt (a write that opens its table waiting) given up by the
// operator gives up the outer one too: one box, one tap, no further attempt and no second box.
TEST(BusyWait, GivingUpAnInnerWaitEndsTheOuterOne)
{
    const Budget budget("600000");
    Shown shown;
    shown.polls_before_giving_up = 1;
    int outer_tries = 0;
    EXPECT_FALSE(rt::wait_while_busy("KUPON1.DBF (RADNA LISTA KUPONA)", [&] {
        ++outer_tries;
        return rt::wait_while_busy("KUPON1.DBF", [] { return busy("Tabela je zauzeta: KUPON1.DBF"); });
    }));
    EXPECT_EQ(outer_tries, 1);
    EXPECT_EQ(shown.what, std::vector<std::string>{"KUPON1.DBF"});
    EXPECT_TRUE(rt::busy_wait_given_up());
    EXPECT_EQ(rt::last_error_kind(), rt::ErrorKind::Busy);
    // The next wait starts anew.
    EXPECT_TRUE(rt::wait_while_busy("KUPON1.DBF", [] { return true; }));
    EXPECT_FALSE(rt::busy_wait_given_up());
}

// The budget spent, in the box and without one: false with the refusal, not given up. An
// attempt that waited for another program's longer work itself renews it.
TEST(BusyWait, TheBudgetSpentFailsWithTheRefusalAndARenewedOneStartsAgain)
{
    const Budget budget("700");
    for (const bool with_box : {true, false}) {
        SCOPED_TRACE(with_box ? "with the box" : "without one");
        std::unique_ptr<Shown> shown = with_box ? std::make_unique<Shown>() : nullptr;
        const rt::WaitPresenter none = with_box ? rt::WaitPresenter{} : rt::set_wait_presenter({});
        EXPECT_FALSE(rt::wait_while_busy("KUPON0.DBF", [] { return busy("Tabela je zauzeta: KUPON0.DBF"); }));
        EXPECT_FALSE(rt::busy_wait_given_up());
        EXPECT_EQ(rt::last_error_kind(), rt::ErrorKind::Busy);
        if (with_box) {
            EXPECT_EQ(shown->what.size(), 1u);
        } else {
            rt::set_wait_presenter(none);
        }
    }
    // Renewed at every attempt (each waited for other work first): the wait lasts past the
    // budget and ends by the attempt's success.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(rt::wait_while_busy("KUPON0.DBF", [&] {
        if (std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(1500))
            return true;
        rt::renew_busy_wait();
        return busy("zauzeta");
    }));
}

TEST(BusyWait, AQuietWaitTriesUntilItGetsOrTheBudgetIsSpent)
{
    Shown shown;
    int tries = 0;
    EXPECT_TRUE(rt::wait_quietly([&] { return ++tries == 50; }));
    EXPECT_EQ(tries, 50);
    const Budget budget("100");
    EXPECT_FALSE(rt::wait_quietly([] { return false; }));
    EXPECT_TRUE(shown.what.empty());
}

} // namespace
