#pragma once
// Ticket start and end times kept inside the ticket's shift.
#include <string>

#include "platform/gui/element.h"
#include "runtime/date.h"

namespace shifts {

// A ticket's dates and times as they were before its last change; the ticket card keeps
// them while it runs.
struct RememberedTimes {
    rt::Date dDatumStari;          // MAT_DATE_
    std::string cVremeStaro;       // MAT_TIME_
    rt::Date dDatumStari1;         // MAT_DATO_
    std::string cVremeStaro1;      // MAT_TIMO_
};

// 0: refused (an error box was shown), 1: inside the shift, 2: inside the part of
// shift 3 after midnight. cTime as typed: "hh:mm:ss", "hh:mm" or "hh".
int SMENSKO_VREME(double nSmena, const std::string& cTime);

// Tests the changed start ("MAT_TIME_") or end ("MAT_TIMO_") time of the current record
// against its shift (SMENA_): a refused time is put back from the one in `times`, a
// time after midnight of shift 3 gets the day after the shift date (SMEND_), any other
// accepted time the shift date itself (the date as it was when the record has none). Any
// other cPolje does nothing. nSmena is not used.
void KONTROLA_VREMENA(const std::string& cPolje, double nSmena, gui::GetList& GetList,
                      const RememberedTimes& times);

// Remembers the current record's dates and times in `times`; true.
bool SNIMANJE_VREMENA(gui::GetList& GetList, RememberedTimes& times);

// The developer's check of SMENSKO_VREME: asks a shift and a time, shows the verdict.
void TEST_SMENSKO_VREME();

} // namespace shifts
