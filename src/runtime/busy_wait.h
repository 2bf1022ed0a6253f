#pragma once
// The one way this program waits for what another program holds for a moment (a table it
// checks, opens exclusive, rebuilds or swaps; a byte of a table or index it writes): one
// budget, one pause, and after a quiet moment a box that names what is awaited and lets the
// operator give up. The box is the upper floors' (set_wait_presenter); without one the wait
// goes on silently.
#include <chrono>
#include <functional>
#include <string>

namespace rt {

// How long a hold counts as a moment before the wait fails: twenty seconds. The environment
// variable KUPON_BUSY_WAIT_MS sets another (in milliseconds), for tests.
std::chrono::milliseconds busy_budget();
// How long a wait goes on without a box: most holds end well within it.
inline constexpr std::chrono::milliseconds kQuietBusyWait{500};
// The pause between two attempts.
inline constexpr std::chrono::milliseconds kBusyPause{20};

// Shows the wait: `what` names what is awaited ("ZASTOJI.DBF (RAZLOZI ZASTOJA)"); `poll` makes
// one attempt and answers true once the wait is over (done, failed or its budget spent). The
// presenter calls it every pause, keeping the windows alive meanwhile, until it answers true
// (then the presenter gives true) or the operator gives up (false at once; poll is not called
// again).
using WaitPresenter = std::function<bool(const std::string& what, const std::function<bool()>& poll)>;
// Installs the presenter; returns the previous one. An empty one: waits show nothing.
WaitPresenter set_wait_presenter(WaitPresenter presenter);

// Calls `attempt` until it succeeds (true), or fails for anything but another program's hold
// (rt::last_error_kind() other than Busy: false at once), or the budget is spent, or the
// operator gives up in the box (false; the last refusal stays in rt::last_error(), kind
// Busy, as for a refused open), or in the box of a wait inside `attempt` (this one ends with
// it). `attempt` leaves nothing held when it fails. `what` names what is awaited for the box;
// empty: the text of the first refusal does.
bool wait_while_busy(const std::string& what, const std::function<bool()>& attempt);

// The same without a box, for a wait that must not let anything else of this program run
// meanwhile (a byte taken in the middle of a write): `attempt` is tried with a short pause
// until it succeeds (true) or the budget is spent (false).
bool wait_quietly(const std::function<bool()>& attempt);

// Called by an attempt of the innermost wait going on now that waited for another program's
// longer work itself (with its own box): the hold it meets next is a new one, with a new budget.
void renew_busy_wait();

// Whether the last wait that failed (wait_while_busy false) was given up by the operator.
bool busy_wait_given_up();

} // namespace rt
