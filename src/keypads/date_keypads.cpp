// The start-date and end-date keypads and their steps.
#include "app/ticket_tables.h"
#include "keypads/keypad_button.h"
#include "runtime/date.h"
#include "runtime/text.h"

namespace keypads {

namespace tf = app::tf;

namespace {

constexpr double kDateWidth = 7.5;   // ddd

// The date is read by position from its DTOC text (day 1-2, month 4-5, year 7-10) and rebuilt as
// dd.mm.yyyy for CTOD. Only one part moves, so 31.01 plus a day becomes 32.01, which gives an
// empty date and is refused.
void step_date(const std::string& field, int nn, const std::string& mm)
{
    const std::string text = rt::DTOC(rt::as_date(ticket_field(field)));
    long parts[3] = {static_cast<long>(rt::VAL(rt::SUBSTR(text, 1, 2))),
                     static_cast<long>(rt::VAL(rt::SUBSTR(text, 4, 2))),
                     static_cast<long>(rt::VAL(rt::SUBSTR(text, 7, 4)))};
    // Any mm other than "+" or "-", or an nn outside 1-3, leaves the parts as read, so the same
    // date is written back.
    const int delta = mm == "+" ? 1 : mm == "-" ? -1 : 0;
    if (nn >= 1 && nn <= 3)
        parts[nn - 1] += delta;
    const rt::Date stepped = rt::CTOD(rt::STRZERO(static_cast<double>(parts[0]), 2) + "." +
                                      rt::STRZERO(static_cast<double>(parts[1]), 2) + "." +
                                      rt::STRZERO(static_cast<double>(parts[2]), 4));
    if (stepped.empty()) {
        refuse("NEDOZVOLJEN DATUM");
        return;
    }
    set_ticket_field(field, stepped);
}

} // namespace

void DATUMI(int nn, const std::string& mm) { step_date(tf::name(tf::MAT_DATE_), nn, mm); }
void DATUMO(int nn, const std::string& mm) { step_date(tf::name(tf::MAT_DATO_), nn, mm); }

// The row is enabled while the card's ldatum is set, or always with no Flags. The pointer is read
// at each refresh, so the Flags must outlive the list.
void PLUS_MINUS_DATUM(gui::GetList& GetList, const Anchor& a)
{
    step_row(GetList, a, kDateWidth, [f = a.flags] { return !f || f->ldatum; }, DATUMI);
}

void PLUS_MINUS_DATUMO(gui::GetList& GetList, const Anchor& a)
{
    step_row(GetList, a, kDateWidth, [f = a.flags] { return !f || f->ldatum; }, DATUMO);
}

} // namespace keypads
