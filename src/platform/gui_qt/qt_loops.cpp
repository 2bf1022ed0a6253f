#include "platform/gui_qt/qt_loops.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QThread>

#include <exception>
#include <utility>
#include <vector>

namespace gui_qt {

namespace {

std::size_t on_the_way = 0;

// A loop of this program running now: a window's exec (window set) or events handled on the
// way, and the first fault of the code run from its events.
struct Loop {
    QPointer<QDialog> window;
    std::exception_ptr fault;
};

// Innermost last.
std::vector<Loop*>& loops()
{
    static std::vector<Loop*> running;
    return running;
}

// Thrown from an event outside every loop of this program (one of Qt's own, or the report
// engine's): the next loop that returns throws it on.
std::exception_ptr& unclaimed()
{
    static std::exception_ptr fault;
    return fault;
}

class Running {
public:
    explicit Running(Loop& loop) : loop_(loop) { loops().push_back(&loop_); }
    ~Running() { loops().pop_back(); }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

    // The fault to throw on now that the loop has returned.
    std::exception_ptr fault() const
    {
        if (loop_.fault)
            return loop_.fault;
        return std::exchange(unclaimed(), nullptr);
    }

private:
    Loop& loop_;
};

} // namespace

std::size_t loop_depth()
{
    return static_cast<std::size_t>(QThread::currentThread()->loopLevel()) + on_the_way;
}

int run_loop(QDialog& window)
{
    Loop loop{&window, nullptr};
    std::exception_ptr fault;
    int result = 0;
    {
        const Running running(loop);
        result = window.exec();
        fault = running.fault();
    }
    if (fault)
        std::rethrow_exception(fault);
    return result;
}

void guarded(const std::function<void()>& code)
{
    try {
        code();
    } catch (...) {
        if (loops().empty()) {
            if (!unclaimed())
                unclaimed() = std::current_exception();
            return;
        }
        Loop& innermost = *loops().back();
        if (innermost.fault)
            return;
        innermost.fault = std::current_exception();
        if (innermost.window)
            innermost.window->done(0);
    }
}

EventsOnTheWay::EventsOnTheWay()
{
    ++on_the_way;
}

EventsOnTheWay::~EventsOnTheWay()
{
    --on_the_way;
}

void EventsOnTheWay::handle(QEventLoop::ProcessEventsFlags flags, int max_ms)
{
    Loop loop{nullptr, nullptr};
    std::exception_ptr fault;
    {
        const Running running(loop);
        if (max_ms < 0)
            QApplication::processEvents(flags);
        else
            QApplication::processEvents(flags, max_ms);
        fault = running.fault();
    }
    if (fault)
        std::rethrow_exception(fault);
}

} // namespace gui_qt
