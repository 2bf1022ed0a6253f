#pragma once
// The GUI pack's one process object: the installed backend, the script in use and
// the stack of open dialogs.
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <memory>
#include <vector>

#include "platform/gui/backend.h"
#include "platform/gui/element.h"

namespace gui {

class Script;

struct Pack {
    std::unique_ptr<Backend> installed;
    Backend* script = nullptr;
    std::unique_ptr<Backend> unscripted;   // made on first use
    std::vector<OpenDialog*> open;
    int open_boxes = 0;                       // boxes shown now, nested
    // The actions of dialogs under way (ActionArea), outermost first: the depth of event loops
    // each was delivered at, and whether from a loop nested in work under way.
    struct Acting {
        std::size_t depth = 0;
        bool nested = false;
    };
    std::vector<Acting> acting;
    // The windows an on-screen keyboard serves (when_typing_window_closes), outermost
    // first: a box at this depth of open boxes, or the dialog at this depth of open dialogs.
    struct TypingWatch {
        std::function<void()> closed;
        bool box = false;
        std::size_t depth = 0;
    };
    std::vector<TypingWatch> typing_watch;
    std::function<void(const Geometry&)> room_wanted;   // when_room_wanted
    std::function<void()> room_given_back;
    Geometry keyboard{};                      // the on-screen keyboard's place while shown
    std::function<void()> window_opens;       // when_window_opens
    std::function<void()> window_lays_out;    // when_window_lays_out
    std::function<void()> field_focused;      // when_field_focused
    int serial = 0;
    int icon = 0;
    int console_key = 0;
    bool msgbox_hooked = false;
    Font popup_font;                          // calendar buttons (DC_GETPOPUPCAPTION)
    std::string popup_caption;
    std::unique_ptr<Script> file_script;      // a run driven by a script file
    std::unique_ptr<std::ostream> file_log;
    ~Pack();
};

Pack& pack();

// Runs the typing watches whose open boxes or dialogs went below their depth: their
// windows have closed (dialog.cpp).
void typing_window_may_have_closed();

// Makes the runtime's waits show their box (busy_box.cpp).
void hook_busy_wait();

// The scripted backend with nothing scripted (script.cpp).
std::unique_ptr<Backend> make_unscripted_backend();

} // namespace gui
