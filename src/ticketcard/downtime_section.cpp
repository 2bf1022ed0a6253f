// The downtime section of the card (kind Z).
#include "app/ticket_tables.h"
#include "keypads/keypads.h"
#include "platform/gui/dialog.h"
#include "runtime/workarea.h"
#include "shifts/shift_time.h"
#include "ticketcard/field_rows.h"
#include "ticketcard/lookups.h"
#include "ticketcard/now_buttons.h"
#include "ticketcard/sections.h"

namespace ticketcard {

namespace tf = app::tf;

namespace {

keypads::Anchor anchor(const CardState& s)
{
    return {s.x, s.y, s.aCUR, s.co1, s.co0, s.co3, s.co4, &s.keypads};
}

// A date or time row: field button, field, "now" button at now_col, keypad.
gui::Element& dated_row(CardState& s, const char* caption, const std::string& field, Flag flag,
                        const char* message, double now_col, void (*now)(CardState&),
                        void (*keypad)(gui::GetList&, const keypads::Anchor&))
{
    field_button(s, caption, s.Bsir, flag, gui::DC_GETIDDEFAULT(field), message);
    edit_control(s, field, s.x, s.y + 49, 31, 3, s.of2, flag);
    const std::size_t index = s.GetList.size() - 1;
    icon_button(s, s.x, now_col, 15, [&s, now] { now(s); }, false);
    keypad(s.GetList, anchor(s));
    return s.GetList[index];   // the field (the list has grown since it was appended)
}

} // namespace

void downtime_section(CardState& s)
{
    // The reason: code or barcode, register picker, code and name.
    s.x += s.z;
    field_button(s, "Z A S T O J  M A Š I N E;NAZIV ILI OPIS;BARKOD ZASTOJA", s.Bsir - 1.5, &EditFlags::lMAT_BAR,
                 "GET_MAT_BAR_", msg5_zastoj);
    code_control(s, tf::name(tf::MAT_BAR_), s.x, s.y + 49, 31, &EditFlags::lMAT_BAR, [] { PODACI_ZASTOJ(); });
    icon_button(s, s.x, s.y + 49 + 31, 15, [] { proc().entries.ZASTOJ_BROWSER(false); }, true);
    edit_control(s, tf::name(tf::MAT_ID_), s.x + 3, s.y + 49, 46, 1.5, s.of3, nullptr);
    edit_control(s, tf::name(tf::MAT_NAME_), s.x + 4.5, s.y, 95, 1.5, s.of3, &EditFlags::lMAT_BAR);

    s.x += s.z;
    dated_row(s, "Z A S T O J  M A Š I N E;POČETAK ZASTOJA;DATUM", tf::name(tf::MAT_DATE_), &EditFlags::lMAT_DATE,
              msg3_datum, s.y + 49 + 31, DATUM, keypads::PLUS_MINUS_DATUM);

    // The start time is the one typed time of the card checked against the shift.
    s.x += s.z;
    gui::Element& start = dated_row(s, "Z A S T O J  M A Š I N E;POČETAK ZASTOJA;VREME (sat:min:sec)",
                                    tf::name(tf::MAT_TIME_), &EditFlags::lMAT_TIME, msg4_vreme, s.y + 49 + 31, VREME,
                                    keypads::PLUS_MINUS_SAT);
    start.got_focus = [&s] { shifts::SNIMANJE_VREMENA(s.GetList, s.times); };
    start.lost_focus = [&s] {
        shifts::KONTROLA_VREMENA(tf::name(tf::MAT_TIME_), rt::as_number(rt::FIELDGET(tf::name(tf::SMENA_))), s.GetList,
                                 s.times);
    };

    s.y = 96.5;
    s.x = 0;
    dated_row(s, "Z A S T O J  M A Š I N E;ZAVRŠETAK ZASTOJA;DATUM", tf::name(tf::MAT_DATO_), &EditFlags::lMAT_DATO,
              msg3_datum, s.y + 49 + 30, DATUMEND, keypads::PLUS_MINUS_DATUMO);
    s.x += s.z;
    dated_row(s, "Z A S T O J  M A Š I N E;ZAVRŠETAK ZASTOJA;VREME (sat:min:sec)", tf::name(tf::MAT_TIMO_),
              &EditFlags::lMAT_TIMO, msg4_vreme, s.y + 49 + 30, VREMO, keypads::PLUS_MINUS_SATO);
}

} // namespace ticketcard
