#pragma once
// The two backends of the GUI pack (Qt windows, scripted for tests and headless
// runs) behind one interface, and the state of an open dialog that both share.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gui/boxes.h"
#include "platform/gui/dialog.h"
#include "platform/gui/element.h"

namespace gui {

// What an element shows, as the last refresh evaluated it.
struct ElementState {
    std::string caption{};
    bool enabled = true;
    bool hidden = false;           // its own hide condition (see is_hidden for the parents)
    ColorPair colors{};
    Font font{};
    bool read_only = false;
    std::string text{};            // edit field: the value as shown
    bool checked = false;          // check box, radio button
    RowSource rows{};              // table view: its rows
};

struct OpenDialog {
    int serial = 0;
    GetList* list = nullptr;
    DialogOptions options{};
    std::string title{};
    std::vector<ElementState> state{};
    bool protect = false;          // the dialog-wide edit protection, as last evaluated
    bool close_requested = false;  // event 6 raised
    bool window_closed = false;    // closed by the window's own close button
    bool closed = false;
    Geometry geometry{};
    int typing = -1;               // the edit field that last took the focus (-1: none yet)
    int focused = -1;              // that field, or a control the focus moved to after it (not by a tap)
    void* native = nullptr;        // the backend's own window object
    // The work area current while the dialog waits for the operator in its own loop (as its
    // last action from there left it), and the depth of event loops that loop runs at: see
    // ActionArea (interaction.h).
    int area = 0;
    std::size_t depth = 0;
};

class Backend {
public:
    virtual ~Backend() = default;
    // Shows the dialog and returns when it is closed (close_requested or the window closed).
    virtual void run_dialog(OpenDialog& dialog) = 0;
    // The state of element `index` (-1: all) changed; show it.
    virtual void refresh(OpenDialog& dialog, int index) = 0;
    // Event 6 was raised on the dialog.
    virtual void close(OpenDialog& dialog) = 0;
    virtual BoxAnswer show_box(const Box& box) = 0;
    virtual rt::Date pop_date(const rt::Date& start) = 0;
    virtual void spawn_url(const std::string& target) = 0;
    virtual void clear_typeahead() = 0;
    // Sounds a tone of `frequency` Hz (the runtime's default duration).
    virtual void tone(double frequency) = 0;
    virtual void focus(OpenDialog& dialog, int index) = 0;
    virtual void set_geometry(OpenDialog& dialog, const Geometry& geometry) = 0;
    // A table view's rows were re-read (refresh all) or its current row moved.
    virtual void browse_changed(OpenDialog& dialog, int index) = 0;
    // The free area of the desktop (the screen without its panels) where windows go;
    // a size of 0 where the backend has no screen.
    virtual Geometry free_area() { return Geometry{0, 0, 0, 0}; }
    // Where element `index` of the dialog stands on the screen; a size of 0 where the
    // backend has no screen.
    virtual Geometry element_geometry(OpenDialog&, int) { return Geometry{0, 0, 0, 0}; }
    // Where the dialog stands on the screen now: its frame's corner and its inside's size
    // (a window manager or the platform may have placed it elsewhere than asked); the
    // dialog's own geometry where the backend has no screen.
    virtual Geometry window_place(OpenDialog& dialog) { return dialog.geometry; }
    // The box asking for a text that is open now: its window and its entry field on the
    // screen (see typing_place); false when none is or the backend has no screen.
    virtual bool open_box(TypingPlace&) { return false; }
    // Moves that box's frame corner to (x, y).
    virtual void move_open_box(int, int) {}
    // Gives that box's entry the focus; false when no such box is open.
    virtual bool focus_open_box() { return false; }
    // See gui::when_process_ends; false where the backend cannot watch a process.
    virtual bool watch_process(int, std::function<void()>) { return false; }
    // See gui::show_wait_box. Where the backend has no window to show: `poll` is called with
    // short pauses until it answers true, and the wait is never given up.
    virtual bool wait_box(const Box& box, const std::function<bool()>& poll);
};

// Installs the backend for real windows (the programs install the Qt backend at start).
void install_backend(std::unique_ptr<Backend> backend);
// The backend in use: an active test script, else the installed one, else the
// scripted backend with nothing scripted (every dialog and question is an error).
Backend& current_backend();
// Makes `backend` the one in use until called again with nullptr (used by gui::Script).
void use_script_backend(Backend* backend);
// true when dialogs and boxes have somewhere to go: a script is in use or a backend
// is installed. Command-line options run before that ask on the terminal instead.
bool gui_is_up();

// The open dialogs, outermost first.
const std::vector<OpenDialog*>& open_dialogs();
OpenDialog* find_open_dialog(const GetList& list);   // innermost dialog of the list

} // namespace gui
