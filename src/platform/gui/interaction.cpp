// Presses, edits, keys and table-view moves, as both backends carry them out.
#include "platform/gui/interaction.h"

#include <exception>

#include "platform/gui/pack.h"
#include "platform/gui/picture.h"
#include "runtime/areas_in_use.h"
#include "runtime/error.h"
#include "runtime/workarea.h"

namespace gui {

namespace {

// No bounds check: the index must be valid for the dialog's list.
const Element& element_at(const OpenDialog& dialog, int index)
{
    return (*dialog.list)[static_cast<std::size_t>(index)];
}

bool is_button(Kind kind)
{
    // Menu items and submenus count as buttons, so their accelerators press them through
    // dispatch_key.
    return kind == DCPUSHBUTTON || kind == DCPUSHBUTTONXP || kind == DCADDBUTTON ||
           kind == DCADDBUTTONXP || kind == DCMENUITEM || kind == DCSUBMENU;
}

} // namespace

void press_element(OpenDialog& dialog, int index)
{
    const Element& e = element_at(dialog, index);
    ElementState& s = dialog.state[static_cast<std::size_t>(index)];
    // The toggled state goes to the link as a logical before the action runs, so the action sees
    // the new value.
    if (e.kind == DCCHECKBOX) {
        s.checked = !s.checked;
        if (!e.link.empty())
            e.link.set(rt::Value{s.checked});
    } else if (e.kind == DCRADIOBUTTON) {
        s.checked = true;
        if (!e.link.empty())
            e.link.set(rt::Value{e.radio_value});
        // Only radio buttons in the same radio_group are unchecked; other groups keep their state.
        for (std::size_t i = 0; i < dialog.list->size(); ++i) {
            const Element& other = (*dialog.list)[i];
            if (static_cast<int>(i) != index && other.kind == DCRADIOBUTTON &&
                other.radio_group == e.radio_group)
                dialog.state[i].checked = false;
        }
    }
    // Every other kind only runs its action.
    if (e.action)
        e.action();
}

bool commit_edit(OpenDialog& dialog, int index, const std::string& text)
{
    const Element& e = element_at(dialog, index);
    if (e.link.empty())
        return false;
    // The link's current value fixes the type the text is read as; when the text is refused, the
    // link is left unchanged.
    std::optional<rt::Value> v = parse_value(text, e.link.get(), e.picture);
    if (!v)
        return false;
    e.link.set(*v);
    // The field is refilled from the link through the picture, so it shows the stored value rather
    // than the typed text ("12,5" under "999.99" is stored as 12.5).
    dialog.state[static_cast<std::size_t>(index)].text = format_value(e.link.get(), e.picture);
    // A failing valid condition still leaves the new value in the link.
    return !e.valid.is_set() || e.valid();
}

bool dispatch_key(OpenDialog& dialog, int code)
{
    // Hot keys are checked before any button. They need only be enabled, not visible, and one
    // without an action still takes the key.
    for (std::size_t i = 0; i < dialog.list->size(); ++i) {
        const Element& e = (*dialog.list)[i];
        if (e.kind == DCHOTKEY && e.key == code && is_enabled(dialog, static_cast<int>(i))) {
            if (e.action)
                e.action();
            return true;
        }
    }
    for (std::size_t i = 0; i < dialog.list->size(); ++i) {
        const Element& e = (*dialog.list)[i];
        int idx = static_cast<int>(i);
        // A button must be enabled and shown, and is pressed as a click would press it.
        if (is_button(e.kind) && e.key == code && is_enabled(dialog, idx) && !is_hidden(dialog, idx)) {
            press_element(dialog, idx);
            return true;
        }
    }
    return false;
}

const RowSource& rows_of(const OpenDialog& dialog, int index)
{
    const RowSource& rows = dialog.state[static_cast<std::size_t>(index)].rows;
    // A view with no row source throws rt::Error naming the element's id.
    if (rows.empty()) {
        const Element& e = element_at(dialog, index);
        throw rt::Error("Tabela bez izvora redova", e.id, "DCBROWSE");
    }
    return rows;
}

void move_browse(OpenDialog& dialog, int index, long row)
{
    const Element& e = element_at(dialog, index);
    const RowSource& rows = rows_of(dialog, index);
    long count = rows.count();
    // With no rows, nothing moves and no row-change action runs.
    if (count <= 0)
        return;
    // The row is clamped into 1..count: with 10 rows, 15 becomes 10 and 0 becomes 1.
    if (row < 1)
        row = 1;
    if (row > count)
        row = count;
    // The change is judged before go_to, so row_change runs only when the position really differs.
    bool changed = rows.position() != row;
    rows.go_to(row);
    if (changed && e.row_change)
        e.row_change();
}

void choose_browse(OpenDialog& dialog, int index)
{
    const Element& e = element_at(dialog, index);
    if (e.action)
        e.action();
}

RecordsKept::RecordsKept()
{
    // Areas are tried from 1 upward until as many open areas are kept as areas_in_use reports;
    // keep skips unused ones.
    const std::size_t in_use = rt::areas_in_use();
    for (int area = 1; places_.size() < in_use; ++area)
        keep(area);
}

void RecordsKept::keep(int area)
{
    // The AreaKeeper holds the caller's selected area across the SELECT calls below.
    const rt::AreaKeeper selected;
    rt::SELECT(area);
    if (!rt::USED())
        return;
    places_.push_back(Place{area, rt::ALIAS(), rt::RECNO(), rt::EOF_(), rt::ORDNUMBER()});
}

void RecordsKept::give_back() const
{
    const rt::AreaKeeper selected;
    for (const Place& p : places_) {
        rt::SELECT(p.area);
        // An area closed since, or now holding another table, is not touched.
        if (!rt::USED() || rt::ALIAS() != p.alias)
            continue;
        // The order is put back before the record.
        if (rt::ORDNUMBER() != p.order)
            rt::ORDSETFOCUS(p.order);
        // At the end of the table it stays there, also where records were added since.
        if (rt::EOF_() != p.eof || (!p.eof && rt::RECNO() != p.recno))
            rt::DBGOTO(p.eof ? 0 : p.recno);
    }
}

// The count of exceptions already in flight lets the destructor tell whether a new one began
// during the action.
ActionArea::ActionArea(OpenDialog& dialog, std::size_t depth) : dialog_(dialog), unwinding_(std::uncaught_exceptions())
{
    Pack& p = pack();
    // An action delivered at the depth of the one running now is part of it and takes its nested
    // flag.
    if (!p.acting.empty() && p.acting.back().depth == depth) {
        from_ = From::Within;
        nested_ = p.acting.back().nested;
    } else if (!p.open.empty() && p.open.back() == &dialog && depth == dialog.depth) {
        from_ = From::Own;
        dialog.area = rt::SELECT();
    } else {
        from_ = From::Nested;
        nested_ = true;
        work_ = rt::SELECT();
        // Work spun this loop in the middle of what it does (not the dialog's start, before its
        // loop): where its areas stand is its own.
        if (depth > dialog.depth)
            work_records_.emplace();
        // Area 0 means the dialog has none recorded, and the work's selection stays.
        if (dialog.area > 0)
            rt::SELECT(dialog.area);
    }
    // The entry is popped in the destructor, so ActionAreas must end in reverse order of creation.
    p.acting.push_back(Pack::Acting{depth, nested_});
}

ActionArea::~ActionArea() noexcept(false)
{
    pack().acting.pop_back();
    if (from_ == From::Own) {
        // The area the action leaves selected becomes the dialog's own for the next action.
        dialog_.area = rt::SELECT();
    } else if (from_ == From::Nested) {
        // The work's selection is put back first; give_back keeps it current.
        rt::SELECT(work_);
        // give_back may throw only when no exception began since construction. Throwing while
        // another unwinds would call std::terminate, so in that case its error is swallowed.
        if (work_records_ && std::uncaught_exceptions() == unwinding_) {
            work_records_->give_back();
        } else if (work_records_) {
            // The exception on its way is the one told; the record is given back where it can be.
            try {
                work_records_->give_back();
            } catch (...) {
            }
        }
    }
}

} // namespace gui
