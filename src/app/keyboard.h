#pragma once
// The on-screen keyboard for touch-screen work: the program the library's setting
// [SISTEM] tastatura names (FreeVK.exe of the program folder on Windows, Debian's
// "onboard" elsewhere).
#include <optional>
#include <string>
#include <vector>

#include "platform/gui/dialog.h"

namespace app {

// true while the keyboard is not running.
bool XRUN___STOP();

// Shows the keyboard (onboard docked, see start_keyboard); a missing program gives
// "Nema Tastature: " + its file name. A keyboard that ends within a moment of its start
// (no desktop session, no display) did not come up: it is reaped and the box tells so.
void TASTATURA();

// TASTATURA with the moment given in milliseconds; false when no keyboard came up. In
// the windows the press does not wait that moment: it returns once the keyboard is
// started, and a keyboard that ends within the moment is told in a box when it does
// (gui::when_process_ends); where nothing can watch it, the moment is waited.
// While a keyboard this program started is up, its place is known to the windows
// (gui::set_keyboard_area): those that open meanwhile fit into the part it leaves; where
// that part is too small for one (a picker, the calendar over a card whose keyboard
// stands across its middle), the keyboard first moves across the screen's bottom or top
// to leave it room (gui::room_wanted), and goes back once it has closed.
// Asked for over a window with nothing to type into and no room beside what is tapped on
// it (the main window, whose menu starts it), or over a card to view, the keyboard does
// not come up over that window, and a note says so: it comes with the next window or
// box that opens with a field to type into, and with each such window after, until it
// ends on its own (its own Quit). While it is up, it follows the focus: a field, or any
// control the keys move the focus to, that takes the focus under it (or whose caption or
// keypad is under it), moves it to where they and the way out are in view; so does a
// field typed into next under it with its caption or keypad, where the screen has room to
// leave that in view as well.
// Not running: the keyboard is started, and Debian's onboard docked where it covers
// nothing of the open box or dialog (keyboard_dock). Running: onboard is started again,
// which shows the running one (hidden with its own close key, or started elsewhere) and
// ends; one this program started for another place is ended and started anew at the
// place of now. Another program is not started a second time. No window is laid out by a
// keyboard started elsewhere (it stands where it stands), nor is it moved or ended. Which
// onboard stands on this screen is asked of the session bus named in the environment (who
// holds onboard's name, and its process): one whose process this program started is this
// program's, however it was started last, and is moved and ended as such; another process's
// is one started elsewhere (by another program, or by the bus); an onboard of this user's that
// holds no name there (one of another session) is none of this screen's. Where the bus cannot
// be asked, a running onboard this program did not start counts as started elsewhere. Whether
// onboard's own × has hidden the keyboard is asked only of a keyboard this program started,
// on the session bus named in the environment, and never in a way that has the bus start one.
// The field being typed into gets the focus back, so the keys go into it and not into
// the button that asked for the keyboard. The keyboard leaves with the box or dialog it
// came for: once that closes, the keyboards this program started end (onboard has no
// option to hide from the command line; a keyboard started elsewhere is left as it is),
// so none covers the window then on top, unless that window is one the keyboard served
// before (a card whose picker it moved for, or left): it goes back to its place there.
// TASTATURA there starts it anew at its place.
bool start_keyboard(int wait_ms);

// Ends the keyboards this program started (not one found running elsewhere), waiting
// for each to end. Run at the program's end.
void end_started_keyboards();

// Where the keyboard goes on the free area `screen` beside the open dialog `dialog`
// (no dialog: a size of 0), a third of the screen high but never lower than keys 40 px
// high take (keyboard_least_height): across the bottom of the screen
// when there is room below the dialog, else across its top when there is room above it,
// else in the wider free side beside it, at the bottom, where that side is wide enough
// for keys a finger hits (40 px each). A dialog that leaves no such room (a card filling
// the screen) gets the keyboard across the bottom, or across the top, whichever covers
// none of `field`, the edit field being typed into, `way_out`, the dialog's button that
// closes it, and `next`, the field typed into after it (each: a size of 0 when none),
// each of the fields with what belongs to it (`field_own`, `next_own`: its caption and
// keypad; a size of 0: the field alone); failing both, in the lowest band between them
// that covers none; failing that, in the lowest band that covers none in the widest stretch
// of the screen's width beside the way out that the way out and `way_out_row`, the other
// controls on its row (the buttons of its toolbar), leave free (at least 720 px wide: a
// card's EXIT at its bottom right, TASTATURA and the order change at its bottom left stay in
// view with its first rows), else in the wider part left or right of the way out alone;
// failing that, the same clear of the field with its own and the way out only; failing that,
// the same of the bare fields; failing that, across the bottom, or the top where the bottom
// would cover the field. A size of 0 where the screen is not known.
gui::Geometry keyboard_place(const gui::Geometry& screen, const gui::Geometry& dialog,
                             const gui::Geometry& field = {}, const gui::Geometry& way_out = {},
                             const gui::Geometry& next = {}, const gui::Geometry& field_own = {},
                             const gui::Geometry& next_own = {}, const std::vector<gui::Geometry>& way_out_row = {});

// Where the keyboard and an open window go: the keyboard beside the window as
// keyboard_place puts it; where the screen has no room beside it, the window moves up
// (no further than the screen's top) and the keyboard goes across the bottom under it;
// a window too high for that (the keyboard's keys would be lower than 40 px) stays, the
// keyboard placed over it by keyboard_place.
struct BoxAndKeyboard {
    gui::Geometry box;        // the window's new place (unchanged where it stays)
    gui::Geometry keyboard;
};
BoxAndKeyboard keyboard_place_for_window(const gui::Geometry& screen, const gui::Geometry& window,
                                         const gui::Geometry& field = {}, const gui::Geometry& way_out = {},
                                         const gui::Geometry& next = {}, const gui::Geometry& field_own = {},
                                         const gui::Geometry& next_own = {},
                                         const std::vector<gui::Geometry>& way_out_row = {});
// The same for an open box; one too high to move up over the keyboard goes to the screen's
// top and gives up height (its text scrolls) for the keyboard across the bottom under it.
BoxAndKeyboard keyboard_place_for_box(const gui::Geometry& screen, const gui::Geometry& box);

// Where the keyboard goes over the dialog `dialog` when it has nothing to type into (the
// main window): beside it as keyboard_place puts it, else in the lowest band a third of
// the screen high that covers none of `taps`, what the operator taps on it; none where
// no such band is (its buttons run from its top to its bottom). A size of 0 where the
// screen is not known.
std::optional<gui::Geometry> keyboard_place_clear_of(const gui::Geometry& screen, const gui::Geometry& dialog,
                                                     const std::vector<gui::Geometry>& taps);

// The keyboard's place for the desktop's free area and what is typed into now, as the
// GUI pack sees it (gui::typing_place): an open box asking for a text or the innermost
// open dialog with a field to type into, either moved where the screen has no room beside
// it (keyboard_place_for_window, with the controls on the row of its way out); for a dialog with nothing to type into,
// keyboard_place_clear_of its taps; none for a dialog whose fields are all protected (a
// card to view) or where no band is clear of the taps: the keyboard has no place over it.
std::optional<gui::Geometry> keyboard_dock();

// How high onboard's keys stand in a band `band` px high (its layout's five rows of keys
// and its frame), and the least band that keeps them a finger's 40 px: no band the
// keyboard is put in is lower.
int keyboard_key_height(int band);
int keyboard_least_height();

// The arguments the keyboard program is started with: onboard's position and size
// ("-x", "-y", "-s WIDTHxHEIGHT") for a place with a size; none for another program,
// whose options are not known.
std::vector<std::string> keyboard_arguments(const std::string& program, const gui::Geometry& place);

} // namespace app
