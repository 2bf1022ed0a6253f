#pragma once
// The cards that edit the current row of a list window (the registers' cards): captions
// over edit fields bound to the row, on one row grid, push buttons and the closing
// button; the card's own fonts, colours and pointers, and the record lock a card of a
// shared table holds while it is open.
#include <functional>
#include <string>

#include "platform/gui/dialog.h"
#include "platform/gui/element.h"

namespace screens {

struct CardFrame {
    gui::GetList GetList;
    double row = 0;             // the row counter of the grid
    int area = 0;               // the caller's work area
    std::string alias;          // the work area whose current row the fields edit
};

// Remembers the current work area (the card edits its current row) and sets the style
// set's pointers aCUR (buttons, fields) and oCUR (captions), which keep these values.
void card_begin(CardFrame& c);

// A caption (column 1, caption font, tooltip) and under it an edit field 50 cells wide
// (a text field of more letters than that holds as wide as they need) bound to `field`
// of the current row (edit-field font, RGB 100, 30, 50), half an empty row before the
// next pair. The caption stands a quarter row down its row, so its
// letters end at the head of its field. `picture` is the edit mask ("9999999999999").
void card_field(CardFrame& c, const std::string& caption, const std::string& field, const std::string& tooltip,
                const std::string& picture = "");

// card_field with the caption at `row` (the field one row below), both starting at
// column `col` (a card with a second column of fields gives its left edge); returns the
// field's element.
gui::Element& card_field_at(CardFrame& c, double row, const std::string& caption, const std::string& field,
                            const std::string& tooltip, const std::string& picture = "", double col = 1);

// The edit fields' font: Consolas 11 bold, code page 238.
gui::Font card_field_font();

// The cells of an edit field (card_field_font) that shows `letters` letters whole: the
// fields' letters are wider than the grid's cells, which are measured in the card's
// face, and the field's frame and margins take two cells more.
constexpr double card_text_cells(int letters) { return letters * 1.2 + 2; }

// A label at (c.row, col) in the caption font with the pointer oCUR and the tooltip.
void card_label(CardFrame& c, const std::string& caption, double col, const std::string& tooltip);

// A push button (push_button) at (c.row, col), width x 3, in the card's button font, white
// on the card's colour, highlight palette 1 and 7, pointer aCUR; returns it (set its action).
gui::Element& card_button(CardFrame& c, const std::string& caption, double col, double width);

// Where the closing row's one-blank caption and closing button stand: at the left edge
// and at column 43 (ending with the fields at 51), unless a card puts the row elsewhere.
struct ClosingRow {
    double blank_col = 1;
    double exit_col = 43;
};

// Two rows below the last field: a one-blank caption (no pointer of its own: the pack's
// default), then what `beside` adds on that row (a button left of the closing one), then
// the closing button, 8 x 3, Esc as its key.
void card_exit(CardFrame& c, const std::string& caption, const std::function<void()>& beside = {},
               const ClosingRow& place = {});

// Runs the card titled `title`, made the application's window (as_app_window); a field
// whose rule fails when the card closes gets back the value it had when the card opened.
// Then empties its list, refreshes the list window (its list and view), drops waiting
// keystrokes and selects the caller's area again.
void RUN_CARD(CardFrame& c, const std::string& title, gui::GetList& xgetlist, const gui::ObjectRef& oBrowse);

// The card of a shared table (a register opened shared): card_begin, then the lock of the current record, tried
// once. false when there is no current row (nothing to edit: no card) or after the notice
// without a description when the lock is refused.
bool card_locked(CardFrame& c);

// The closing row (card_exit with `beside`), the card run (RUN_CARD) and the lock
// card_locked took released.
void card_run(CardFrame& c, const std::string& exit_caption, const std::string& title, gui::GetList& xgetlist,
              const gui::ObjectRef& oBrowse, const std::function<void()>& beside = {},
              const ClosingRow& place = {});

} // namespace screens
