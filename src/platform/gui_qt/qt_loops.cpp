#include "platform/gui_qt/qt_loops.h"

#include <QThread>

namespace gui_qt {

namespace {

std::size_t on_the_way = 0;

} // namespace

std::size_t loop_depth()
{
    return static_cast<std::size_t>(QThread::currentThread()->loopLevel()) + on_the_way;
}

EventsOnTheWay::EventsOnTheWay()
{
    ++on_the_way;
}

EventsOnTheWay::~EventsOnTheWay()
{
    --on_the_way;
}

} // namespace gui_qt
