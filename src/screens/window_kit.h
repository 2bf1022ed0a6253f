#pragma once
// The pieces of a list window (a register's window, a browser, the admin's ticket card):
// heading, framed table view and its columns, toolbars and their buttons, hot keys,
// status line and the dialog run. Each window calls them in the order of its own screen
// (see registers/frame/register.h for a register's).
#include <functional>
#include <string>

#include "platform/gui/dialog.h"
#include "platform/gui/element.h"

namespace screens {

// The window-level values of one list window, on the window function's stack; the
// elements' lambdas capture it by reference.
struct WindowFrame {
    gui::GetList GetList;
    double HOR = 85;            // layout width in text columns
    double VER = 15;            // height of the frame box in text rows
    double BS = 0;              // width of one button of the toolbar being built
    int radno = 0;              // the caller's work area
    std::string alias;          // the work area shown by the view
    std::string toolbar_id;     // the toolbar that button() fills

    // The table view as the operations see it (oBrowse).
    gui::ObjectRef oBrowse() { return gui::object(GetList, "oBrowse"); }
};

// Remembers the caller's work area and sets the pack's console key (180).
void begin(WindowFrame& w);

// Runs the register's open step `open`. On failure the caller's area `radno` is selected
// again and the window's own notice `notice` follows the step's table-not-available
// notice; after an error box of the step's own (a damaged index) the window adds nothing
// that would blame another program. The result of `open`.
bool open_register(const std::function<bool()>& open, int radno, const std::string& notice);

// The heading label: "14.Verdana Bold", palette colour 10.
void heading(WindowFrame& w, const std::string& text, double row = 0, double col = 2);

// The recessed frame box "oBrowBox" at (row, 2), HOR x VER.
void browse_box(WindowFrame& w, double row);

// The table view "oBrowse" over `alias` inside the box: Consolas 14 bold (of22), the
// table-view colours of BROWSER_COLOR(scheme); its row change refreshes the dialog.
// Returns the element (set its action for a register whose choose picks the row).
gui::Element& browse(WindowFrame& w, const std::string& alias, int scheme = 0);

// One column of the view. A field column reads the field of the view's work area; the
// view never writes (rows change through the card and the operations).
struct Column {
    std::string caption{};
    double width = 0;
    std::string field{};                     // empty: `value` gives the cell
    std::string tooltip{};
    std::string message{};                   // status line; empty: the tooltip
    std::function<rt::Value()> value{};      // a computed cell
    gui::Font font{};
};
void column(WindowFrame& w, const Column& c);

// A toolbar "id" at (row, 2), HOR wide, 3 high, for `buttons` buttons: BS = HOR / buttons.
void toolbar(WindowFrame& w, const std::string& id, double row, int buttons);

// A flat button of the current toolbar (toolbar_button), BS x 3, in the style set's of3,
// its colours (style_colors) and pointer aCUR. `when` unset: always enabled.
gui::Element& button(WindowFrame& w, const std::string& caption, const std::string& message, gui::Action action,
                     gui::Dyn<bool> when = {});

// A large flat push button (push_button) in the same looks, placed by the window (PREUZMI).
gui::Element& push_button(WindowFrame& w, const std::string& caption, double row, double col, double width,
                          double height, const std::string& message, gui::Action action);

// An action that runs `op`, then refreshes the dialog and puts the focus on the view.
gui::Action then_refresh(WindowFrame& w, std::function<void()> op);
// The same for a deletion: when `op` gives false (the register could not be opened again)
// the window closes at once, without a refresh of a view whose work area is gone.
gui::Action then_refresh_or_close(WindowFrame& w, std::function<bool()> op);
// An action that runs `op`, then repaints every row of the view.
gui::Action then_repaint(WindowFrame& w, std::function<void()> op);
// Raises the close event 6 on the window.
void close_window(WindowFrame& w);

void hot_key(WindowFrame& w, int code, gui::Action action);
void help_key(WindowFrame& w, std::function<void()> help);          // F1
void print_key(WindowFrame& w, std::function<void()> print);        // F3

// The status line "oMsgBox" at (row, 2), HOR x 2, font of4, palette colour 12.
void status_line(WindowFrame& w, double row);

// The dialog's two fonts (GetOptions entries 7 and 8); empty: the pack's own.
struct DialogFonts {
    gui::Font font{};
    gui::Font label_font{};
};
// "8.Helv" and "8.Helv Bold", which most register windows name.
DialogFonts helv_fonts();

// Runs the dialog (run_dialog): title (a lambda is evaluated at every refresh), the fonts
// the window names, the window colour co18 (255, 225, 121), the view first in focus, the
// window made the application's window; Esc closes it as the reader does. Empties GetList
// afterwards.
void run_window(WindowFrame& w, gui::Dyn<std::string> title, const DialogFonts& fonts = helv_fonts());

// After the dialog: closes the window's table (the work area SIFARNIK1) or, with `all`,
// every table, and selects the caller's area again. A write that fails on the way (the
// table's last records or count) is shown in an error box: closing a window never ends
// the program.
void close_register(WindowFrame& w, bool all = false);

// The record count of the window's title: the records of the work area `alias` (deleted
// and filtered ones included), "0" when it is not open.
std::string count_text(const std::string& alias);

} // namespace screens
