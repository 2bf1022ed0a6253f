#pragma once
// Boxes held back while the data folder's work lock is held. Every other program's start
// and end on the folder waits for that lock, so no box may wait for this operator meanwhile:
// declared before the lock, a BoxesAfterLock takes the notices, messages and errors raised
// while it lives and shows them, in their order, when it ends (after the lock declared after
// it is let go). A question, a choice or an input needs its answer there and then: those go
// to the screen at once (ask them before the lock is taken or after it is let go). Wait and
// progress boxes wait for nobody and are shown at once too. Nested ones hand what they hold
// to the outer one, which shows it all at its end.
#include <memory>
#include <vector>

#include "platform/gui/boxes.h"

namespace gui {
class Backend;
}

namespace app {

class BoxesAfterLock {
public:
    BoxesAfterLock();
    // Shows the boxes held back. An error ending the caller's work still gets them shown
    // (one that a box raises then is dropped, the first error is what goes on).
    ~BoxesAfterLock() noexcept(false);
    BoxesAfterLock(const BoxesAfterLock&) = delete;
    BoxesAfterLock& operator=(const BoxesAfterLock&) = delete;

    // The boxes held back so far.
    const std::vector<gui::Box>& held() const;

private:
    struct Holding;
    std::unique_ptr<Holding> holding_;
    gui::Backend* previous_ = nullptr;
    int unwinding_ = 0;
};

// Whether a box of this kind is held back (it asks nothing and waits for the operator).
bool held_after_lock(gui::BoxKind kind);

} // namespace app
