#pragma once
// The shift subsystem's process object: the ticket dates and times remembered before an
// edit (shared with the ticket card).
#include <string>
#include <vector>

#include "runtime/date.h"
#include "runtime/value.h"

namespace shifts {

// The current ticket's dates and times as they were before the last change.
struct RememberedTimes {
    rt::Date dDatumStari;          // MAT_DATE_
    std::string cVremeStaro;       // MAT_TIME_
    rt::Date dDatumStari1;         // MAT_DATO_
    std::string cVremeStaro1;      // MAT_TIMO_
};

// A picker's result list: {chosen, then the row's values}; empty when the picker gave none.
using PickerResult = std::vector<rt::Value>;

struct Process {
    RememberedTimes times;
};

Process& proc();

} // namespace shifts
