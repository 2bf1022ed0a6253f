#pragma once
// What both backends do the same way with an open dialog: evaluate its elements,
// find them, and carry out a press, an edit, a key, a row move or a row choice.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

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

// Where work areas stand, kept and given back as they were: each one's record (also the end of
// the table, and a record appended since a view read its rows) and its controlling order.
class RecordsKept {
public:
    RecordsKept();   // every area with a table open

    // Puts every area kept that stands elsewhere now back on its record and order; an area
    // closed since, or holding another table, is left as it is, and the current area stays.
    // Throws what the table throws when the record cannot be read again.
    void give_back() const;

private:
    struct Place {
        int area;
        std::string alias;
        std::uint32_t recno;
        bool eof;
        int order;
    };
    void keep(int area);
    std::vector<Place> places_;
};

// The work area an action of a dialog runs in, while an ActionArea lives around it, for a
// backend whose windows get events from event loops nested in work under way (`depth`: how
// many event loops run now, as the backend counts them; a dialog's own loop runs at its
// OpenDialog::depth, which the backend sets).
//  - From the dialog's own loop (the innermost open dialog waiting for the operator): the
//    action runs as it stands, and the area current before and after it is the dialog's own
//    (OpenDialog::area).
//  - From a loop that work under way spins (a wait, a box or a progress bar in the middle of a
//    look-up or a save, a window opened over the dialog): the work may have selected an area of
//    its own (a look-up's new, still empty one), of which the dialog's fields, captions and
//    rows know nothing. The action runs with the dialog's own area selected, and the work's
//    selection is given back after it (nested() is true). From a loop spun inside the dialog's
//    own, every area is given back also on the record and order the work left it on, whatever
//    the action did there (a view reading its rows, a field's look-up): the work goes on where
//    it was. Where a record cannot be read again, the destructor throws, unless an exception
//    is on its way already.
//  - Within another action, with no loop spun between (a focus change the action made itself):
//    as it stands, a part of that action (nested() as that action's).
class ActionArea {
public:
    ActionArea(OpenDialog& dialog, std::size_t depth);
    ~ActionArea() noexcept(false);
    ActionArea(const ActionArea&) = delete;
    ActionArea& operator=(const ActionArea&) = delete;

    // Delivered from a loop that work under way spins, or within an action that was.
    bool nested() const { return nested_; }

private:
    enum class From { Own, Nested, Within };
    OpenDialog& dialog_;
    From from_ = From::Within;
    bool nested_ = false;
    int work_ = 0;   // the work's selection, given back
    std::optional<RecordsKept> work_records_;
    int unwinding_ = 0;   // exceptions on their way when the action began
};

// The columns (DCBROWSECOL) of a table view, in list order.
std::vector<int> browse_columns(const OpenDialog& dialog, int browse_index);
// A column's text for the current record.
std::string column_text(const Element& column);

} // namespace gui
