#pragma once
// What both backends do the same way with an open dialog: evaluate its elements,
// find them, and carry out a press, an edit, a key, a row move or a row choice.
#include <optional>
#include <string>

#include "platform/gui/backend.h"

namespace gui {

// Evaluates every element (initial: the dialog is being created, so fixed captions,
// colours and fonts are taken too; later only lambdas and bound values are read again).
void evaluate_dialog(OpenDialog& dialog, bool initial);
void evaluate_element(OpenDialog& dialog, int index, bool initial);

int find_element(const OpenDialog& dialog, const std::string& id);   // -1 when absent
bool is_hidden(const OpenDialog& dialog, int index);    // itself or any parent hidden
bool is_enabled(const OpenDialog& dialog, int index);   // itself and every parent enabled
bool is_edit_field(const Element& e);   // DCGET or DCSAYGET with a data link
bool accepts_input(const OpenDialog& dialog, int index);  // an edit field that takes typing

// Runs what a press does: the action (a check box toggles its link first, a radio
// button gives its link its value first).
void press_element(OpenDialog& dialog, int index);
// The end of an edit: the typed text into the link (through the picture), then the
// valid condition. False when the text was refused or the condition failed.
bool commit_edit(OpenDialog& dialog, int index, const std::string& text);
// A key pressed anywhere in the dialog: a hot key, else a button's accelerator.
// False when nothing took it.
bool dispatch_key(OpenDialog& dialog, int code);

// Table views: the row source (the element's own, or its work area's).
const RowSource& rows_of(const OpenDialog& dialog, int index);
void move_browse(OpenDialog& dialog, int index, long row);   // then the row-change action
void choose_browse(OpenDialog& dialog, int index);           // the row-choose action

// The columns (DCBROWSECOL) of a table view, in list order.
std::vector<int> browse_columns(const OpenDialog& dialog, int browse_index);
// A column's text for the current record.
std::string column_text(const Element& column);

} // namespace gui
