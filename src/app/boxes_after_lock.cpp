/*
 * Delays the result boxes shown while a BoxesAfterLock lives until it is destroyed. The
 * constructor installs a Holding as the script backend. Holding keeps boxes of the kinds
 * held_after_lock lists, answers them as acknowledged, and passes every other call to the backend
 * that was current at construction. The destructor puts the previous script backend back and then
 * shows the kept boxes in the order they came.
 */
#include "app/boxes_after_lock.h"

#include <exception>

#include "platform/gui/backend.h"
#include "platform/gui/pack.h"

namespace app {

// The backend in use while a BoxesAfterLock lives: the boxes that wait for the operator's
// acknowledgement are kept, everything else goes to the backend that was in use before.
struct BoxesAfterLock::Holding : gui::Backend {
    explicit Holding(gui::Backend& inner) : inner(inner) {}

    gui::Backend& inner;
    std::vector<gui::Box> boxes;

    gui::BoxAnswer show_box(const gui::Box& box) override
    {
        if (!held_after_lock(box.kind))
            return inner.show_box(box);
        boxes.push_back(box);
        // The code that showed the box goes on at once as if the operator had acknowledged it.
        return gui::acknowledged();
    }
    void run_dialog(gui::OpenDialog& dialog) override { inner.run_dialog(dialog); }
    void refresh(gui::OpenDialog& dialog, int index) override { inner.refresh(dialog, index); }
    void close(gui::OpenDialog& dialog) override { inner.close(dialog); }
    rt::Date pop_date(const rt::Date& start) override { return inner.pop_date(start); }
    void spawn_url(const std::string& target) override { inner.spawn_url(target); }
    void clear_typeahead() override { inner.clear_typeahead(); }
    void tone(double frequency) override { inner.tone(frequency); }
    void focus(gui::OpenDialog& dialog, int index) override { inner.focus(dialog, index); }
    void set_geometry(gui::OpenDialog& dialog, const gui::Geometry& geometry) override
    {
        inner.set_geometry(dialog, geometry);
    }
    void browse_changed(gui::OpenDialog& dialog, int index) override { inner.browse_changed(dialog, index); }
    gui::Geometry free_area() override { return inner.free_area(); }
    gui::Geometry element_geometry(gui::OpenDialog& dialog, int index) override
    {
        return inner.element_geometry(dialog, index);
    }
    gui::Geometry window_place(gui::OpenDialog& dialog) override { return inner.window_place(dialog); }
    bool open_box(gui::TypingPlace& place) override { return inner.open_box(place); }
    void move_open_box(int x, int y) override { inner.move_open_box(x, y); }
    bool focus_open_box() override { return inner.focus_open_box(); }
    bool watch_process(int pid, std::function<void()> ended) override
    {
        return inner.watch_process(pid, std::move(ended));
    }
    bool wait_box(const gui::Box& box, const std::function<bool()>& poll) override { return inner.wait_box(box, poll); }
};

bool held_after_lock(gui::BoxKind kind)
{
    switch (kind) {
    case gui::BoxKind::RuntimeMessage:
    case gui::BoxKind::Error:
    case gui::BoxKind::Info:
    case gui::BoxKind::ReadOnlyText:
    case gui::BoxKind::TableNotAvailable:
    case gui::BoxKind::Stop:
        return true;
    default:
        return false;
    }
}

BoxesAfterLock::BoxesAfterLock()
    : holding_(std::make_unique<Holding>(gui::current_backend())), previous_(gui::pack().script),
      unwinding_(std::uncaught_exceptions())
{
    gui::use_script_backend(holding_.get());
}

BoxesAfterLock::~BoxesAfterLock() noexcept(false)
{
    // The previous backend is restored first; otherwise the replayed boxes would go back into
    // Holding and be kept again instead of shown.
    gui::use_script_backend(previous_);
    const bool unwinding = std::uncaught_exceptions() > unwinding_;
    for (const gui::Box& box : holding_->boxes) {
        // Outside unwinding, an exception from a box leaves the destructor, which noexcept(false)
        // allows. During unwinding each one is swallowed, since a second exception leaving a
        // destructor would call std::terminate.
        if (!unwinding) {
            gui::show_box(box);
            continue;
        }
        try {
            gui::show_box(box);
        } catch (...) {
        }
    }
}

// The list belongs to the Holding and stays valid only while this object lives.
const std::vector<gui::Box>& BoxesAfterLock::held() const
{
    return holding_->boxes;
}

} // namespace app
