// Evaluating the elements of an open dialog and finding them by object variable.
#include "platform/gui/interaction.h"

#include "platform/gui/picture.h"

namespace gui {

void evaluate_element(OpenDialog& dialog, int index, bool initial)
{
    // The state vector only grows here, so indexing by an element added since the last evaluation
    // stays in range; evaluate_dialog is what also shrinks it.
    if (dialog.state.size() < dialog.list->size())
        dialog.state.resize(dialog.list->size());
    const Element& e = (*dialog.list)[static_cast<std::size_t>(index)];
    ElementState& s = dialog.state[static_cast<std::size_t>(index)];
    // A fixed caption or colour cannot change after creation, so later evaluations re-read only
    // those given as lambdas.
    if (initial || e.caption.is_lambda())
        s.caption = e.caption();
    if (initial || e.colors.is_lambda())
        s.colors = e.colors();
    if (initial)
        s.font = e.font;
    if (e.kind == DCBROWSE) {
        // With no rows of its own but a named work area, a view takes rows built from that area;
        // later evaluations only ask the source to reload, and only when it has a reload.
        if (initial)
            s.rows = e.rows.empty() && !e.workarea.empty() ? workarea_rows(e.workarea) : e.rows;
        else if (s.rows.reload)
            s.rows.reload();
    }
    // Unset conditions give an element that is enabled, shown and writable.
    s.enabled = !e.when.is_set() || e.when();
    s.hidden = e.hide.is_set() && e.hide();
    s.read_only = e.read_only.is_set() && e.read_only();
    // A check box reads its link as logical; a radio button is checked when the link's number
    // equals its radio_value (link 2, radio_value 2: checked); anything else shows the value
    // through its picture.
    if (!e.link.empty() && e.kind != DCBROWSECOL) {   // columns are read per row
        rt::Value v = e.link.get();
        if (e.kind == DCCHECKBOX)
            s.checked = rt::as_logical(v);
        else if (e.kind == DCRADIOBUTTON)
            s.checked = rt::as_number(v) == e.radio_value;
        else
            s.text = format_value(v, e.picture);
    }
}

void evaluate_dialog(OpenDialog& dialog, bool initial)
{
    // Unlike evaluate_element, this also cuts the state down when the list has shrunk.
    dialog.state.resize(dialog.list->size());
    dialog.title = dialog.options.title();
    dialog.protect = dialog.options.protect.is_set() && dialog.options.protect();
    for (std::size_t i = 0; i < dialog.list->size(); ++i)
        evaluate_element(dialog, static_cast<int>(i), initial);
}

int find_element(const OpenDialog& dialog, const std::string& id)
{
    // An empty id never matches, so an empty parent ends a chain walk with -1.
    if (id.empty())
        return -1;
    // With duplicate ids the first in list order wins.
    for (std::size_t i = 0; i < dialog.list->size(); ++i)
        if ((*dialog.list)[i].id == id)
            return static_cast<int>(i);
    return -1;
}

namespace {

// The chain of parents; a list that names itself as its own ancestor stops at the
// first repetition.
template <class Test>
bool any_in_chain(const OpenDialog& dialog, int index, Test test)
{
    // At most list size + 1 elements are tested, so a parent cycle (A under B, B under A) ends
    // instead of looping.
    for (std::size_t depth = 0; index >= 0 && depth <= dialog.list->size(); ++depth) {
        if (test(index))
            return true;
        // An unknown or empty parent gives -1, which ends the loop.
        index = find_element(dialog, (*dialog.list)[static_cast<std::size_t>(index)].parent);
    }
    return false;
}

} // namespace

bool is_hidden(const OpenDialog& dialog, int index)
{
    return any_in_chain(dialog, index,
                        [&](int i) { return dialog.state[static_cast<std::size_t>(i)].hidden; });
}

bool is_enabled(const OpenDialog& dialog, int index)
{
    // The test is inverted: enabled only when no element in the chain is disabled.
    return !any_in_chain(dialog, index,
                         [&](int i) { return !dialog.state[static_cast<std::size_t>(i)].enabled; });
}

bool is_edit_field(const Element& e)
{
    return (e.kind == DCGET || e.kind == DCSAYGET) && !e.link.empty();
}

bool accepts_input(const OpenDialog& dialog, int index)
{
    // A protected dialog refuses typing in every field, whatever each field's own state.
    return is_edit_field((*dialog.list)[static_cast<std::size_t>(index)]) && is_enabled(dialog, index) &&
           !is_hidden(dialog, index) &&
           !dialog.state[static_cast<std::size_t>(index)].read_only && !dialog.protect;
}

std::vector<int> browse_columns(const OpenDialog& dialog, int browse_index)
{
    std::vector<int> cols;
    const std::string& id = (*dialog.list)[static_cast<std::size_t>(browse_index)].id;
    for (std::size_t i = 0; i < dialog.list->size(); ++i) {
        const Element& e = (*dialog.list)[i];
        // A view without an id takes the columns that name no parent.
        if (e.kind == DCBROWSECOL && (e.parent == id || (id.empty() && e.parent.empty())))
            cols.push_back(static_cast<int>(i));
    }
    return cols;
}

std::string column_text(const Element& column)
{
    // A column with no link shows nothing.
    if (column.link.empty())
        return "";
    return format_value(column.link.get(), column.picture);
}

} // namespace gui
