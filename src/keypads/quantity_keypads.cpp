// The first-quantity and second-quantity keypads: a reset button over the field and
// six step buttons under it.
#include "app/ticket_tables.h"
#include "keypads/keypad_button.h"
#include "runtime/text.h"
#include "runtime/workarea.h"

namespace keypads {

namespace tf = app::tf;

namespace {

constexpr double kQuantityWidth = 7.6;   // ddd

void quantity_keypad(gui::GetList& GetList, const Anchor& a, const std::string& field)
{
    rt::AreaKeeper keep;
    // The reset writes 0 to the field; keypad_button's wrapper then refreshes the list.
    gui::Element& reset = keypad_button(GetList, a, "0", KeypadRow::Anchor, 0, kQuantityWidth,
                                        [field] { set_ticket_field(field, 0.0); });
    // The font is replaced after creation, so the "0" is drawn at 20 points instead of the 30 of
    // the step buttons.
    reset.font = gui::Font("Consolas", 20, true, 238);
    // Index k picks the step and its caption together: 0-2 add 1, 0.1, 0.01 and 3-5 subtract the
    // same amounts.
    static constexpr double kSteps[6] = {1, 0.1, 0.01, -1, -0.1, -0.01};
    for (int k = 0; k < 6; ++k) {
        const double step = kSteps[k];
        keypad_button(GetList, a, k < 3 ? "+" : "-", KeypadRow::Steps, k, kQuantityWidth,
                      [field, step] {
                          const double now = rt::as_number(ticket_field(field));
                          // Rounding to two decimals keeps binary error from piling up: 0.2 plus
                          // 0.1 is stored as 0.3, not 0.30000000000000004.
                          set_ticket_field(field, rt::ROUND(now + step, 2));
                      });
    }
}

} // namespace

void PLUS_MINUS_KOLICINA(gui::GetList& GetList, const Anchor& a)
{
    quantity_keypad(GetList, a, tf::name(tf::MAT_QTU_));
}
void PLUS_MINUS_KOLICINA_QTO(gui::GetList& GetList, const Anchor& a)
{
    quantity_keypad(GetList, a, tf::name(tf::MAT_QTO_));
}

} // namespace keypads
