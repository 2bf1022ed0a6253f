#include "runtime/busy_wait.h"

#include <algorithm>
#include <thread>
#include <utility>

#include "runtime/error.h"
#include "runtime/timing_setting.h"
#include "runtime/workarea.h"

namespace rt {

namespace {

WaitPresenter& presenter()
{
    static WaitPresenter shown;
    return shown;
}

// The wait going on now (the innermost one), for renew_busy_wait.
struct Wait {
    std::chrono::steady_clock::time_point deadline;
};
thread_local Wait* innermost = nullptr;
thread_local bool given_up = false;

using Steady = std::chrono::steady_clock;

} // namespace

std::chrono::milliseconds busy_budget()
{
    return milliseconds_set_by("KUPON_BUSY_WAIT_MS", std::chrono::seconds(20));
}

WaitPresenter set_wait_presenter(WaitPresenter shown)
{
    return std::exchange(presenter(), std::move(shown));
}

namespace {

// Shows the wait for `what` through the presenter while `poll` answers false (without one:
// polls with the pause, silently): false when the operator gave up first.
bool show_wait(const std::string& what, const std::function<bool()>& poll)
{
    const WaitPresenter show = presenter();
    if (show)
        return show(what, poll);
    while (!poll())
        std::this_thread::sleep_for(kBusyPause);
    return true;
}

} // namespace

bool wait_while_busy(const std::string& what, const std::function<bool()>& attempt)
{
    given_up = false;
    Wait wait{Steady::now() + busy_budget()};
    struct Nest {
        Wait* outer;
        explicit Nest(Wait* w) : outer(std::exchange(innermost, w)) {}
        ~Nest() { innermost = outer; }
        Nest(const Nest&) = delete;
        Nest& operator=(const Nest&) = delete;
    } nest(&wait);

    enum class Step { Again, Done, Failed };
    // The attempts run with the work's own selection of a work area (what the caller had and each
    // attempt left), also one polled from a box a window's action shows while the wait stands
    // (that action runs with its window's area selected: gui::ActionArea); the wait ends with it.
    int work = SELECT();
    struct Selected {
        int& work;
        ~Selected() { SELECT(work); }
    } selected{work};
    const auto attempted = [&] {
        const int other = SELECT();
        const bool switched = other != work;
        if (switched)
            SELECT(work);
        struct Back {
            int& work;
            int other;
            bool switched;
            ~Back()
            {
                work = SELECT();
                if (switched)
                    SELECT(other);
            }
        } back{work, other, switched};
        return attempt();
    };
    const auto one = [&] {
        if (attempted())
            return Step::Done;
        // A wait inside the attempt that the operator gave up gives this one up too: the work is
        // not done, and no further box asks again.
        if (given_up || last_error_kind() != ErrorKind::Busy || Steady::now() >= wait.deadline)
            return Step::Failed;
        return Step::Again;
    };
    const auto quiet_until = Steady::now() + kQuietBusyWait;
    Step step = one();
    while (step == Step::Again && Steady::now() < quiet_until) {
        std::this_thread::sleep_for(kBusyPause);
        step = one();
    }
    if (step != Step::Again)
        return step == Step::Done;
    // Held past the quiet moment: the box says so while the attempts go on.
    const std::string shown = what.empty() ? last_error() : what;
    const std::string refusal = last_error();
    bool done = false;
    const bool waited = show_wait(shown, [&] {
        step = one();
        done = step != Step::Again;
        return done;
    });
    if (!waited && !done) {
        given_up = true;
        if (last_error_kind() != ErrorKind::Busy)
            set_last_error(refusal, ErrorKind::Busy);
        return false;
    }
    return step == Step::Done;
}

bool wait_quietly(const std::function<bool()>& attempt)
{
    const auto deadline = Steady::now() + busy_budget();
    auto pause = std::chrono::microseconds(20);
    while (!attempt()) {
        if (Steady::now() > deadline)
            return false;
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::microseconds(1000));
    }
    return true;
}

void renew_busy_wait()
{
    if (innermost)
        innermost->deadline = Steady::now() + busy_budget();
}

bool busy_wait_given_up()
{
    return given_up;
}

} // namespace rt
