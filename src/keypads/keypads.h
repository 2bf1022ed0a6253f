#pragma once
// The plus/minus keypads of the ticket card: each builder appends one row of large
// buttons under a time, date or quantity field to the caller's element list. A button
// steps its field of the current record of RAD1 in place and refreshes the caller's
// whole list. Builders leave the caller's current work area selected.
//
//   field at (x, y + 49), three rows high; the step buttons at row x + 3 from column
//   y + 49, six buttons of ddd columns by 3 rows (time and quantity 7.6, date 7.5);
//   the quantity keypads add a reset button "0" at (x, y + 49).
#include <string>

#include "platform/gui/element.h"

namespace keypads {

// The enable conditions of the time and date keypads, kept by the card that builds them
// (the quantity keypads are always enabled).
struct Flags {
    bool start_kraj = true;   // time keypads
    bool ldatum = true;       // date keypads
};

// The parameters every builder takes besides the element list.
struct Anchor {
    double x = 0;             // row of the served field
    double y = 0;             // column of the field's caption button
    gui::Pointer aCUR = gui::Pointer::Default;
    gui::Color co1 = gui::kNoColor;   // caption
    gui::Color co0 = gui::kNoColor;   // background
    gui::Color co3 = gui::kNoColor;   // highlight pair
    gui::Color co4 = gui::kNoColor;
    const Flags* flags = nullptr;     // read at each refresh; none: enabled
};

// Time keypads: hours, minutes, seconds up, then the same three down.
void PLUS_MINUS_SAT(gui::GetList& GetList, const Anchor& a);    // MAT_TIME_
void PLUS_MINUS_SATO(gui::GetList& GetList, const Anchor& a);   // MAT_TIMO_
// Steps of a time field "hh:mm:ss": nn 1 hours, 2 minutes, 3 seconds; mm "+" or "-".
// A step that would take the part out of its range (hours 0-23, minutes and seconds
// 0-59) is refused with "NEDOZVOLJENO VREME" and the field keeps its value; otherwise
// the field is written back in the form "hh:mm:ss" (a time "7:05" reads 7 h 5 min).
void SATI(int nn, const std::string& mm);   // MAT_TIME_
void SATO(int nn, const std::string& mm);   // MAT_TIMO_

// Date keypads: day, month, year up, then the same three down.
void PLUS_MINUS_DATUM(gui::GetList& GetList, const Anchor& a);  // MAT_DATE_
void PLUS_MINUS_DATUMO(gui::GetList& GetList, const Anchor& a); // MAT_DATO_
// Steps of a date field: nn 1 day, 2 month, 3 year; no carry into the next part. An
// impossible date is refused with "NEDOZVOLJEN DATUM" and the field keeps its date.
void DATUMI(int nn, const std::string& mm);  // MAT_DATE_
void DATUMO(int nn, const std::string& mm);  // MAT_DATO_

// Quantity keypads: "0" resets, then +1, +0.1, +0.01, -1, -0.1, -0.01; the result is
// rounded to two decimals; no bounds.
void PLUS_MINUS_KOLICINA(gui::GetList& GetList, const Anchor& a);      // MAT_QTU_
void PLUS_MINUS_KOLICINA_QTO(gui::GetList& GetList, const Anchor& a);  // MAT_QTO_

} // namespace keypads
