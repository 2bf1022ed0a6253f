#include "keypads/keypad_button.h"

#include "platform/gui/boxes.h"
#include "platform/gui/dialog.h"
#include "runtime/workarea.h"

namespace keypads {

Flags& flags()
{
    static Flags f;
    return f;
}

gui::Element& keypad_button(gui::GetList& GetList, const Anchor& a, const std::string& caption, double row,
                            double col, double ddd, gui::Action step)
{
    // The step and the refresh run on the list object, which outlives its dialog.
    gui::Element& b = gui::DC_GETTEMPLATE(GetList, gui::DCPUSHBUTTONXP);
    b.caption = caption;
    b.row = row;
    b.col = col;
    b.width = ddd;
    b.height = kButtonHeight;
    b.font = gui::Font("30.Consolas Bold");
    b.colors = gui::ColorPair{a.co1, a.co0};
    b.highlight = gui::ColorPair{a.co3, a.co4};
    b.flat = true;
    b.pointer = a.aCUR;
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
    for (int k = 0; k < 6; ++k) {
        const std::string sign = k < 3 ? "+" : "-";
        const int part = k % 3 + 1;
        gui::Element& b = keypad_button(GetList, a, sign, a.x + 3, a.y + 49 + k * ddd, ddd,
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
    return rt::FIELDGET("RAD1", field);
}

void set_ticket_field(const std::string& field, const rt::Value& value)
{
    rt::FIELDPUT("RAD1", field, value);
}

} // namespace keypads
