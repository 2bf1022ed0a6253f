#pragma once
// One button of a keypad row and the refusal box the steps share.
#include <string>

#include "keypads/keypads.h"

namespace keypads {

inline constexpr double kButtonHeight = 3;    // sss

// Where a keypad button stands: on the anchor row x (the quantity reset button) or on the
// row of step buttons x + 3.
enum class KeypadRow { Anchor, Steps };

// Appends a "+", "-" or "0" button on `row`, at place k of the row (column y + 49 + k * ddd),
// ddd wide, in the keypads' font and colours, with the description of its source; its action
// runs `step` and then refreshes the whole element list.
gui::Element& keypad_button(gui::GetList& GetList, const Anchor& a, const std::string& caption, KeypadRow row,
                            int k, double ddd, gui::Action step);

// The six step buttons of a row at x + 3: three "+" then three "-", button k calling
// step(k % 3 + 1, "+" or "-").
void step_row(gui::GetList& GetList, const Anchor& a, double ddd, const gui::Dyn<bool>& when,
              void (*step)(int, const std::string&));

// The base library's error box with a text only (its default title and style).
void refuse(const std::string& text);

// The field of the current record of the scratch ticket table RAD1.
rt::Value ticket_field(const std::string& field);
void set_ticket_field(const std::string& field, const rt::Value& value);

} // namespace keypads
