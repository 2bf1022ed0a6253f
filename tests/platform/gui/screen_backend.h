#pragma once
// A test backend with a screen of a given free area and nothing else: dialogs neither
// show nor run, boxes are answered at once and their titles kept, for code that only
// asks where the screen has room.
#include <string>
#include <vector>

#include "platform/gui/backend.h"
#include "platform/gui/boxes.h"

class ScreenBackend : public gui::Backend {
public:
    explicit ScreenBackend(gui::Geometry free) : free_(free) {}
    void run_dialog(gui::OpenDialog&) override {}
    void refresh(gui::OpenDialog&, int) override {}
    void close(gui::OpenDialog&) override {}
    gui::BoxAnswer show_box(const gui::Box& box) override
    {
        boxes.push_back(box.title);
        return gui::acknowledged();
    }
    rt::Date pop_date(const rt::Date& start) override { return start; }
    void spawn_url(const std::string&) override {}
    void clear_typeahead() override {}
    void tone(double) override {}
    void focus(gui::OpenDialog&, int) override {}
    void set_geometry(gui::OpenDialog&, const gui::Geometry&) override {}
    void browse_changed(gui::OpenDialog&, int) override {}
    gui::Geometry free_area() override { return free_; }

    std::vector<std::string> boxes;   // the titles of the boxes shown, in order

private:
    gui::Geometry free_;
};
