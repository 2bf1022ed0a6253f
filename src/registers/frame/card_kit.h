#pragma once
// The register cards: captions over edit fields bound to the current row, on one row
// grid, and a closing button; the card's own fonts, colours and pointers.
#include <string>

#include "platform/gui/dialog.h"
#include "platform/gui/element.h"

namespace registers::frame {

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
// bound to `field` of the current row (edit-field font, RGB 100, 30, 50), half an empty
// row before the next pair. `picture` is the edit mask ("9999999999999").
void card_field(CardFrame& c, const std::string& caption, const std::string& field, const std::string& tooltip,
                const std::string& picture = "");

// Two rows below the last field: an empty caption and the closing button at column 43,
// 8 x 3, Esc as its key.
void card_exit(CardFrame& c, const std::string& caption);

// Runs the card titled `title`, then empties its list, refreshes the register window
// (its list and view), drops waiting keystrokes and selects the caller's area again.
void RUN_CARD(CardFrame& c, const std::string& title, gui::GetList& xgetlist, const gui::ObjectRef& oBrowse);

} // namespace registers::frame
