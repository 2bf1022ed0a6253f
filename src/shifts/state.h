#pragma once
// The shift subsystem's process object: the ticket dates and times remembered before an
// edit (shared with the ticket card) and the work-order picker in use.
#include <functional>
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
    // The work-order register's picker (designation to start on); installed by the
    // register once its window exists, by tests with their own choice.
    std::function<PickerResult(const std::string&)> order_picker;
};

Process& proc();

} // namespace shifts
