/*
 * Builds keypad buttons and gives the steps what they share. keypad_button places one push button
 * whose action runs a step and then refreshes the element list. step_row lays out the six step
 * buttons of a row under one enable condition. refuse, ticket_field and set_ticket_field give
 * every step the same error box and read and write the fields of the RAD1 record.
 */
#include "keypads/keypad_button.h"

#include "platform/gui/boxes.h"
#include "platform/gui/dialog.h"
#include "runtime/workarea.h"
#include "screens/push_button.h"

namespace keypads {

gui::Element& keypad_button(gui::GetList& GetList, const Anchor& a, const std::string& caption, KeypadRow row,
                            int k, double ddd, gui::Action step)
{
    // The step and the refresh run on the list object, which outlives its dialog.
    const screens::Place place{row == KeypadRow::Anchor ? a.x : a.x + 3, a.y + 49 + k * ddd, ddd, kButtonHeight};
    gui::Element& b = screens::push_button(GetList, caption, place, gui::Font("30.Consolas Bold"), a.aCUR);
    // source records the placement as expressions matching place: k = 2 on the step row gives x+3
    // and y+49+(2*ddd).
    b.source = {gui::kind_name(b.kind), row == KeypadRow::Anchor ? "x" : "x+3",
                k == 0 ? "y+49" : "y+49+(" + std::to_string(k) + "*ddd)", "ddd", "sss"};
    b.colors = gui::ColorPair{a.co1, a.co0};
    b.highlight = gui::ColorPair{a.co3, a.co4};
    // GetList is captured by reference, so a button's action must not run once the list is
    // destroyed; each button keeps its own moved copy of step.
    b.action = [&GetList, step = std::move(step)] {
        step();
        gui::DC_GETREFRESH(GetList);
    };
    return b;
}

void step_row(gui::GetList& GetList, const Anchor& a, double ddd, const gui::Dyn<bool>& when,
              void (*step)(int, const std::string&))
{
    rt::AreaKeeper keep;
    // k 0-2 are "+" and 3-5 are "-", and part cycles 1, 2, 3: k = 4 calls step(2, "-").
    for (int k = 0; k < 6; ++k) {
        const std::string sign = k < 3 ? "+" : "-";
        const int part = k % 3 + 1;
        gui::Element& b = keypad_button(GetList, a, sign, KeypadRow::Steps, k, ddd,
                                        [step, part, sign] { step(part, sign); });
        b.when = when;
    }
}

void refuse(const std::string& text)
{
    gui::Box box;
    box.kind = gui::BoxKind::Error;
    box.lines = gui::split_message(text);
    gui::show_box(box);
}

rt::Value ticket_field(const std::string& field)
{
    // The alias RAD1 is named in the call, so the field is that table's whatever work area is
    // selected.
    return rt::FIELDGET("RAD1", field);
}

void set_ticket_field(const std::string& field, const rt::Value& value)
{
    rt::FIELDPUT("RAD1", field, value);
}

} // namespace keypads
