// The start-time and end-time keypads and their steps.
#include "app/ticket_tables.h"
#include "keypads/keypad_button.h"
#include "runtime/text.h"

namespace keypads {

namespace tf = app::tf;

namespace {

constexpr double kTimeWidth = 7.6;   // ddd

// The part n (1-based) of "hh:mm:ss" by its leading number: characters 1-2, 4-5, 7-8.
int time_part(const std::string& text, int n)
{
    // n = 3 reads characters 7-8, so "12:34:56" gives 56.
    return static_cast<int>(rt::VAL(rt::SUBSTR(text, 3 * (n - 1) + 1, 2)));
}

void step_time(const std::string& field, int nn, const std::string& mm)
{
    // ALLTRIM drops padding, so the positional reads start at the first digit.
    const std::string text = rt::ALLTRIM(rt::as_text(ticket_field(field)));
    int parts[3] = {time_part(text, 1), time_part(text, 2), time_part(text, 3)};
    const int delta = mm == "+" ? 1 : mm == "-" ? -1 : 0;
    // An unknown nn or sign skips the step but still rewrites the field, so the text comes back as
    // hh:mm:ss.
    if (nn >= 1 && nn <= 3 && delta != 0) {
        const int stepped = parts[nn - 1] + delta;
        // The range is checked before storing, so 23 h plus one is refused rather than wrapping to
        // 0, and minutes never carry into hours.
        if (stepped < 0 || stepped > (nn == 1 ? 23 : 59)) {
            refuse("NEDOZVOLJENO VREME");
            return;
        }
        parts[nn - 1] = stepped;
    }
    set_ticket_field(field, rt::STRZERO(parts[0], 2) + ":" + rt::STRZERO(parts[1], 2) + ":" +
                                rt::STRZERO(parts[2], 2));
}

} // namespace

void SATI(int nn, const std::string& mm) { step_time(tf::name(tf::MAT_TIME_), nn, mm); }
void SATO(int nn, const std::string& mm) { step_time(tf::name(tf::MAT_TIMO_), nn, mm); }

void PLUS_MINUS_SAT(gui::GetList& GetList, const Anchor& a)
{
    // Both time keypads follow the same start_kraj flag.
    step_row(GetList, a, kTimeWidth, [f = a.flags] { return !f || f->start_kraj; }, SATI);
}

void PLUS_MINUS_SATO(gui::GetList& GetList, const Anchor& a)
{
    step_row(GetList, a, kTimeWidth, [f = a.flags] { return !f || f->start_kraj; }, SATO);
}

} // namespace keypads
