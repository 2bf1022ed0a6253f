// The Qt backend: each dialog a modal window (QDialog::exec, so dialogs opened by an
// action nest), boxes as Qt message and input windows.
#include "platform/gui_qt/qt_backend.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <sys/syscall.h>
#include <unistd.h>

#include "platform/gui/backend.h"
#include "platform/gui_qt/qt_boxes.h"
#include "platform/gui_qt/qt_dialog.h"
#include "platform/gui_qt/qt_loops.h"
#include "platform/gui_qt/qt_touch.h"
#include "runtime/error.h"
#include "runtime/process.h"

namespace gui_qt {

namespace {

DialogWindow* window_of(gui::OpenDialog& dialog)
{
    return static_cast<DialogWindow*>(dialog.native);
}

// The innermost open dialog's window: the owner of a new window or box.
QWidget* owner()
{
    const auto& open = gui::open_dialogs();
    for (auto it = open.rbegin(); it != open.rend(); ++it)
        if ((*it)->native)
            return window_of(**it);
    return nullptr;
}

class KeyEater : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        return event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease ||
               event->type() == QEvent::ShortcutOverride;
    }
};

// Watches a child process for its end through a descriptor of it (pidfd), which turns
// readable when it ends: the event loop tells, nothing waits. Ends itself then.
class ProcessWatch : public QObject {
public:
    ProcessWatch(int fd, std::function<void()> ended)
        : QObject(qApp), fd_(fd), notifier_(fd, QSocketNotifier::Read, this), ended_(std::move(ended))
    {
        connect(&notifier_, &QSocketNotifier::activated, this, [this] {
            // Told from the event loop once this watch is done with: what it does (a box)
            // may run an event loop of its own.
            if (ended_)
                QTimer::singleShot(0, qApp, [ended = std::move(ended_)] { guarded(ended); });
            ended_ = nullptr;
            notifier_.setEnabled(false);
            deleteLater();
        });
    }
    ~ProcessWatch() override { ::close(fd_); }

private:
    int fd_;
    QSocketNotifier notifier_;
    std::function<void()> ended_;
};

class QtBackend : public gui::Backend {
public:
    void run_dialog(gui::OpenDialog& dialog) override
    {
        DialogWindow window(dialog, owner());
        dialog.native = &window;
        struct Forget {
            gui::OpenDialog& d;
            ~Forget() { d.native = nullptr; }
        } forget{dialog};
        window.run();
    }
    void refresh(gui::OpenDialog& dialog, int index) override
    {
        if (DialogWindow* w = window_of(dialog)) {
            if (index < 0)
                w->update_all();
            else
                w->update_element(index);
        }
    }
    void close(gui::OpenDialog& dialog) override
    {
        if (DialogWindow* w = window_of(dialog))
            w->close_soon();
    }
    gui::BoxAnswer show_box(const gui::Box& box) override { return show_qt_box(box, notices_, owner()); }
    rt::Date pop_date(const rt::Date& start) override { return pop_qt_calendar(start, owner()); }
    void spawn_url(const std::string& target) override
    {
        rt::RunResult r = rt::RUN_PROGRAM("xdg-open", {target}, false);
        if (!r.started) {
            gui::Box box;
            box.kind = gui::BoxKind::Error;
            box.title = "STOP";
            box.lines = {"Ne mogu da otvorim:", target, rt::last_error()};
            show_box(box);
        }
    }
    void clear_typeahead() override
    {
        // Key presses waiting to be handled are delivered to a filter that drops them;
        // every other waiting event goes on as usual.
        KeyEater eater;
        qApp->installEventFilter(&eater);
        EventsOnTheWay loop;
        loop.handle(QEventLoop::AllEvents);   // a filter is removed also when it ends
        qApp->removeEventFilter(&eater);
    }
    // A desktop has no tone generator of a chosen pitch: the system's warning sound.
    void tone(double) override { QApplication::beep(); }
    void focus(gui::OpenDialog& dialog, int index) override
    {
        if (DialogWindow* w = window_of(dialog))
            w->focus_element(index);
    }
    void set_geometry(gui::OpenDialog& dialog, const gui::Geometry& geometry) override
    {
        if (DialogWindow* w = window_of(dialog))
            w->apply_geometry(geometry);
    }
    void browse_changed(gui::OpenDialog& dialog, int index) override
    {
        if (DialogWindow* w = window_of(dialog))
            w->browse_changed(index);
    }

    gui::Geometry free_area() override
    {
        const QRect area = gui_qt::free_area(owner());
        return gui::Geometry{area.x(), area.y(), area.width(), area.height()};
    }
    gui::Geometry window_place(gui::OpenDialog& dialog) override
    {
        const DialogWindow* w = window_of(dialog);
        if (!w || !w->isVisible())
            return dialog.geometry;
        const QRect frame = w->frameGeometry(), inside = w->geometry();
        return gui::Geometry{frame.x(), frame.y(), inside.width(), inside.height()};
    }
    gui::Geometry element_geometry(gui::OpenDialog& dialog, int index) override
    {
        const DialogWindow* w = window_of(dialog);
        const QRect r = w ? w->screen_rect(index) : QRect();
        return r.isEmpty() ? gui::Geometry{0, 0, 0, 0} : gui::Geometry{r.x(), r.y(), r.width(), r.height()};
    }
    bool wait_box(const gui::Box& box, const std::function<bool()>& poll) override
    {
        return busy_wait_box(box, poll, owner());
    }
    bool open_box(gui::TypingPlace& place) override { return input_box_place(place); }
    void move_open_box(int x, int y) override { move_input_box(x, y); }
    bool focus_open_box() override { return focus_input_box(); }
    bool watch_process(int pid, std::function<void()> ended) override
    {
        const long fd = ::syscall(SYS_pidfd_open, pid, 0);
        if (fd < 0)
            return false;
        new ProcessWatch(static_cast<int>(fd), std::move(ended));
        return true;
    }

private:
    Notices notices_;
};

} // namespace

void install_qt_backend()
{
    use_touch_style();
    keep_framed_windows_inside();
    gui::install_backend(std::make_unique<QtBackend>());
}

} // namespace gui_qt
