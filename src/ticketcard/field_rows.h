#pragma once
// The field-edit switch and the element builders every field row of the card shares.
#include <functional>
#include <string>

#include "ticketcard/card_state.h"

namespace ticketcard {

// The text colours of the card that must read at arm's length (4.5 : 1 at least): the
// blue of its edit fields, on the open field's red and on the closed field's grey, and
// the magenta of the work-order line on the window's grey.
constexpr gui::Color kFieldBlue = gui::rgb(0, 0, 90);
constexpr gui::Color kOrderMagenta = gui::rgb(170, 0, 170);

// All eleven edit flags of the card false, then its list refreshed.
void LUPIS(CardState& s);

// A large green field button at (x, y), Bduz by height, caption lines split by ";":
// pressing it closes every field, opens `flag`'s field and gives the focus to the
// element `focus`.
gui::Element& field_button(CardState& s, const std::string& caption, double height, Flag flag,
                           const std::string& focus, const std::string& message);

// An edit control bound to a field of the current RAD1 record, enabled while `flag`
// (never, when flag is null); object variable "GET_" + field. On losing the focus it
// refreshes the card.
gui::Element& edit_control(CardState& s, const std::string& field, double row, double col, double width,
                           double height, const gui::Font& font, Flag flag);

// An edit control for a code or barcode whose register lookup runs when it loses the
// focus, only when it was typed into or scanned since it got the focus (the same code
// again included); then the card is refreshed.
gui::Element& code_control(CardState& s, const std::string& field, double row, double col, double width,
                           Flag flag, std::function<void()> lookup);

// A read-only display of a field in the pack's default colours (the unit).
gui::Element& display(CardState& s, const std::string& field, double row, double col, double width, double height);

// An icon button (the Marlett triangle) for a register picker or a "now" button; its
// action runs, then the card is refreshed when `refresh`.
gui::Element& icon_button(CardState& s, double row, double col, double width, std::function<void()> action,
                          bool refresh);

} // namespace ticketcard
