#pragma once
// The dialog reader and the calls that act on open dialogs.
//
//   DC_READGUI(GetList, options)   runs the dialog modally; actions may open more
//                                  dialogs, which nest
//   DC_READGUIEVENT(6, GetList)    closes that dialog once the running action returns
//   DC_GETREFRESH(GetList)         evaluates captions, colours, conditions and bound
//                                  values again (also one element, by its object variable)
#include <functional>
#include <string>
#include <vector>

#include "platform/gui/element.h"
#include "runtime/date.h"

namespace gui {

// A handle on an open dialog window (0: none).
struct Window {
    int serial = 0;
    explicit operator bool() const { return serial != 0; }
};

struct Geometry {
    int x = -1;                    // -1: the pack's choice
    int y = -1;
    int width = 0;                 // pixels; 0: sized from the elements
    int height = 0;
};

struct DialogOptions {
    Dyn<std::string> title{};      // evaluated again at every refresh
    Geometry geometry{};           // size and position in pixels
    double rows = 0;               // size in text cells (used when geometry has none)
    double cols = 0;
    Font font{};                   // the dialog's font (labels, check boxes, buttons)
    Font label_font{};             // labels (DCSAYGET); empty: font
    Font get_font{};               // edit fields; empty: font
    int label_width = 0;           // pixels; 0: as wide as the caption
    Color background = kNoColor;
    Dyn<bool> protect{};           // while true no edit field takes input
    std::string focus{};           // object variable of the element with the first focus
    Window* window = nullptr;      // receives the dialog window once it exists
    Action on_created{};           // runs once the window exists
    bool grow_lists = false;       // a list window: its table view grows to show its columns
                                   // whole and more rows, up to the screen's free area
};

// Runs the dialog of the element list until DC_READGUIEVENT(6) or the window is
// closed. Returns true when it was closed by the close event 6.
bool DC_READGUI(GetList& list, const DialogOptions& options = {});

inline constexpr int DCGUI_EXIT = 6;
// Event 6 closes the open dialog of the list after the running action returns.
void DC_READGUIEVENT(int event, GetList& list);

// A named element of an open dialog: the list and its object variable.
struct ObjectRef {
    GetList* list = nullptr;
    std::string id{};
};
ObjectRef object(GetList& list, const std::string& id);

void DC_GETREFRESH(GetList& list);
void DC_GETREFRESH(const ObjectRef& element);
// One element by its object variable, in whichever open dialog holds it (innermost first).
void DC_GETREFRESH(const std::string& id);

// Check box or radio button: its shown state into its link.
void DC_READVAR(const ObjectRef& element);

// Calendar popup: the chosen date, or start when the popup was left.
rt::Date DC_POPDATE(const rt::Date& start);
// The caption of the calendar buttons beside date fields, from now on ("u" in
// "10.Marlett": a down arrow).
void DC_GETPOPUPCAPTION(const Font& font, const std::string& caption);
// Opens a file or address with the program associated with it. An address with a
// scheme ("https://...", "mailto:...") goes as it is; anything else is a file's path
// text, reached as every file is (Windows separators, network paths through the
// path mapping, names without regard to case) and made absolute. A file that cannot be
// opened here gives the STOP box "Ne mogu da otvorim:" with its path and the cause, and
// opens nothing: an unreachable path, a missing file, no opener (xdg-open) on PATH, or
// for a PDF or picture no installed application (.desktop entry of the XDG data folders)
// that takes its media type; the cause names the Debian packages to install.
void DC_SPAWNURL(const std::string& target);
// Default icon of the pack's windows; returns the previous one.
int DC_ICONDEFAULT(int icon);
// The pack's command-console key; returns the previous one.
int DC_DOTHOTKEY(int key);
// Drops the keystrokes waiting in the keyboard type-ahead.
void CLEAR_TYPEAHEAD();
// Sounds a tone of the given frequency in Hz for the runtime's default duration (where the
// machine has no tone generator, its warning sound).
void TONE(double frequency);

// Table views.
void BROWSE_REFRESHALL(const ObjectRef& browse);  // read every row again
void BROWSE_GOBOTTOM(const ObjectRef& browse);    // to the last row
// A key posted to an element (589858, Ctrl+PgDn, moves a table view to its last row).
void POST_KEY(const ObjectRef& element, int key);

void SET_FOCUS(const ObjectRef& element);
// Set directly; the next refresh evaluates a lambda caption again.
void SET_CAPTION(const ObjectRef& element, const std::string& caption);
void SET_FONT(const ObjectRef& element, const Font& font);

// The innermost open dialog window, and its geometry.
Window current_window();
Geometry window_geometry(Window window);
void set_window_geometry(Window window, const Geometry& geometry);
// The free area of the desktop (the screen without its panels); a size of 0 where
// there is no screen (scripted and headless runs).
Geometry desktop_free_area();
// Where the edit field being typed into (the one of the innermost open dialog that last
// took the focus) stands on the screen; a size of 0 when none has yet or there is no
// screen.
Geometry typing_field_geometry();
// Gives that field (or the entry of an open box asking for a text) the focus again
// (after a tap on a button took it), so what an on-screen keyboard types goes into it; a
// control the focus moved to after the field (Enter on a field moves it on) gets it
// back instead. Nothing when there is none.
void focus_typing_field();

// The window an on-screen keyboard serves and what of it stays in view: the box asking
// for a text that is open, else the innermost open dialog (window: its frame's corner
// and its inside's size, as window_geometry gives them); the edit field being typed
// into; the window's way out (its element marked way_out). A size of 0 for what there
// is not, or where there is no screen. Of a dialog also whether it has an edit field (one
// a button opens for typing counts), and where what the operator taps on it stands: its
// shown, enabled buttons, check boxes, radio buttons, table views and edit fields.
// Of a dialog none of whose fields has taken the focus yet, the field is its first shown
// edit field (the one typed into first); a control the focus moved to after the field
// (a caption button, a picker's ◀) stands in for it. `next` is the shown edit field after
// it, the one the focus moves to next, that does not stand within it and its own (the
// name shown under a code). `field_own` and `next_own` hold each with what
// belongs to it: the shown controls and labels on its row (its caption beside it) and
// those right under it within its width (its keypad, the name it shows).
struct TypingPlace {
    Geometry window{};
    Geometry field{};
    Geometry way_out{};
    Geometry next{};
    Geometry field_own{};
    Geometry next_own{};
    bool box = false;   // the window is a box: it may be moved out of the keyboard's way
    bool typed = false;            // a dialog with an edit field that takes typing
    bool read_only = false;        // a dialog with edit fields, all protected (a card to view)
    std::vector<Geometry> taps{};  // a dialog's shown, enabled elements the operator taps
};
TypingPlace typing_place();
// Moves the open box asking for a text so its frame's corner stands at (x, y); nothing
// when no such box is open.
void move_open_box(int x, int y);
// The place an on-screen keyboard this program started stands while it is shown (a size
// of 0: none is). Windows and boxes that open while it is up are fitted into the part of
// the free area it leaves (window_free_area).
void set_keyboard_area(const Geometry& area);
Geometry keyboard_area();
// The free area of the desktop without the on-screen keyboard's place: the largest part
// it leaves above, below or beside it; the whole free area while no keyboard is shown. A size of 0 where there is no screen.
Geometry window_free_area();
// The largest part of `free` that `keyboard` leaves (see window_free_area).
Geometry area_beside(const Geometry& free, const Geometry& keyboard);
// Runs `opened` each time a dialog window has been shown, fitted to its room (the
// on-screen keyboard makes way for one it would cover); an empty one stops that.
// `opened` must not throw.
void when_window_opens(std::function<void()> opened);
// Called by a backend once it has shown a dialog window (the innermost open dialog).
void window_opened();
// Runs `lays_out` each time a dialog window or a box is about to be laid out, before it
// takes its room (the on-screen keyboard's place may have changed meanwhile); an empty one
// stops that. `lays_out` must not throw.
void when_window_lays_out(std::function<void()> lays_out);
void window_lays_out();
// Calls `ended` from the event loop when process `pid`, a child of this program, ends.
// Nothing waits meanwhile: the windows go on answering. false where the backend cannot
// watch a process (scripted and headless runs), which leaves the waiting to the caller.
bool when_process_ends(int pid, std::function<void()> ended);
// Runs `focused` each time an edit field of a dialog has taken the focus (after its
// handling, from the event loop); an empty one stops that. `focused` must not throw.
void when_field_focused(std::function<void()> focused);
// Called by a backend once an edit field of the innermost open dialog took the focus.
void field_focused();
// Moves the innermost open dialog so its frame's corner stands at (x, y); nothing
// when none is open.
void move_current_window(int x, int y);
// Runs `closed` once, when the window typing_place names now (the open box asking for a
// text, else the innermost open dialog) has closed, also when an error ends it. A later
// call for the same window replaces it; one for a window opened over it is watched as
// well, the outer window's staying watched beneath it. Returns how many windows are
// watched now, this one the last (0: none, no window is open). `closed` must not throw.
std::size_t when_typing_window_closes(std::function<void()> closed);
// A window about to take its room while an on-screen keyboard stands asks for room the
// size of its frame (`size`: its width and height) before it is fitted into the part the
// keyboard leaves; the keyboard may move to leave it more (see when_room_wanted). Each
// ask is followed by room_given_back once the window has closed.
void room_wanted(const Geometry& size);
void room_given_back();
// Runs `wanted` at each room_wanted and `given_back` at each room_given_back; empty ones
// stop that. Neither must throw.
void when_room_wanted(std::function<void(const Geometry&)> wanted, std::function<void()> given_back);

} // namespace gui
