/*
 * Builds the elements of the card's field rows into the card's GetList and ties them to the edit
 * flags in CardState. A field button clears every flag through LUPIS, sets its own and moves the
 * focus to its field. Each edit control re-reads its flag at every refresh to decide whether it is
 * enabled and which colours it shows, so a flag change appears only after DC_GETREFRESH. Code
 * controls also note any write made through them and run their register lookup when they lose the
 * focus. The lambdas capture the CardState by reference, so it must outlive the dialog, and a
 * returned element reference must be used before the next append.
 */
#include "ticketcard/field_rows.h"

#include "platform/gui/dialog.h"
#include "screens/push_button.h"

namespace ticketcard {

// Assigning a default EditFlags sets all eleven flags false; the refresh then disables and greys
// every field.
void LUPIS(CardState& s)
{
    s.flags = EditFlags{};
    gui::DC_GETREFRESH(s.GetList);
}

gui::Element& field_button(CardState& s, const std::string& caption, double height, Flag flag,
                           const std::string& focus, const std::string& message)
{
    gui::Element& b = screens::push_button(s.GetList, caption, {s.x, s.y, s.Bduz, height}, s.of1, s.aCUR);
    b.colors = gui::ColorPair{s.co1, s.co0};
    b.highlight = gui::ColorPair{s.co3, s.co4};
    b.message = message;
    // LUPIS refreshes once. The refresh after the flag is set enables the newly opened field
    // before the focus moves to it.
    b.action = [&s, flag, focus] {
        LUPIS(s);
        // The flag is a pointer to member, so each button opens only its own field.
        s.flags.*flag = true;
        gui::DC_GETREFRESH(s.GetList);
        gui::SET_FOCUS(gui::object(s.GetList, focus));
    };
    return b;
}

namespace {

// An edit field bound to a field of the current RAD1 record; object variable "GET_" + field.
gui::Element& bound_field(CardState& s, const std::string& field, double row, double col, double width,
                          double height)
{
    gui::Element& e = gui::DC_GETTEMPLATE(s.GetList, gui::DCGET);
    e.id = gui::DC_GETIDDEFAULT(field);
    // The link writes to and reads from the named field of RAD1's current record.
    e.link = gui::DC_GETANCHORCB("RAD1", field);
    e.row = row;
    e.col = col;
    e.width = width;
    e.height = height;
    e.font = s.of2;
    return e;
}

} // namespace

gui::Element& edit_control(CardState& s, const std::string& field, double row, double col, double width,
                           double height, const gui::Font& font, Flag flag)
{
    gui::Element& e = bound_field(s, field, row, col, width, height);
    e.font = font;
    e.pointer = s.aCUR;
    // Open, the field turns red (the help texts say so); closed, it shows its value on grey.
    // The blue of its text is dark enough to read on both (4.5 : 1 at least).
    const gui::ColorPair open{kFieldBlue, s.co10};
    const gui::ColorPair closed{kFieldBlue, gui::rgb(228, 228, 228)};
    // With a flag, when and colors are functions that are evaluated again at each refresh. A null
    // flag, as for MAT_ID_, gives a field that is never editable and stays grey.
    if (flag) {
        e.when = [&s, flag] { return s.flags.*flag; };
        e.colors = [&s, flag, open, closed] { return s.flags.*flag ? open : closed; };
    } else {
        e.when = false;
        e.colors = closed;
    }
    e.lost_focus = [&s] { gui::DC_GETREFRESH(s.GetList); };
    return e;
}

gui::Element& code_control(CardState& s, const std::string& field, double row, double col, double width,
                           Flag flag, std::function<void()> lookup)
{
    gui::Element& e = edit_control(s, field, row, col, width, 3, s.of2, flag);
    e.picture = "@K";
    // operator[] creates the entry as false on first use. Two code controls on one field would
    // share one entry.
    bool& edited = s.edited[field];   // a map node: its address stays while the card runs
    const gui::Link bound = e.link;
    // Every write through the control marks it edited, even a write of the same code again,
    // because the value is not compared.
    e.link.set = [bound, &edited](const rt::Value& v) {
        edited = true;
        bound.set(v);
    };
    // Clearing on focus means only entries made since this focus are counted.
    e.got_focus = [&edited] { edited = false; };
    // This replaces edit_control's lost_focus, which only refreshes. The lookup runs at most once
    // per focus, and the refresh afterwards shows the fields the lookup wrote.
    e.lost_focus = [&s, &edited, lookup = std::move(lookup)] {
        if (edited) {
            edited = false;
            lookup();
        }
        gui::DC_GETREFRESH(s.GetList);
    };
    return e;
}

gui::Element& display(CardState& s, const std::string& field, double row, double col, double width, double height)
{
    gui::Element& e = bound_field(s, field, row, col, width, height);
    e.read_only = true;
    return e;
}

gui::Element& icon_button(CardState& s, double row, double col, double width, std::function<void()> action,
                          bool refresh)
{
    // The caption "3" in the Marlett font draws the triangle. The button is three cells high.
    gui::Element& b = screens::push_button(s.GetList, "3", {row, col, width, 3}, gui::Font("50.Marlett"), s.aCUR);
    b.flat = false;
    b.action = [&s, action = std::move(action), refresh] {
        action();
        // The "now" buttons pass false because their actions refresh the card themselves.
        if (refresh)
            gui::DC_GETREFRESH(s.GetList);
    };
    return b;
}

} // namespace ticketcard
