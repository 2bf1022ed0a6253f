#pragma once
// The numbers of a ticket that follow from its other fields: the spent quantity of a
// material ticket and the length of a downtime. Every place that saves a ticket or
// writes it back works them out here, so the working list, the archive, the reports
// and the accounting export carry the same figures.
#include <string>

#include "shifts/ticket_record.h"

namespace shifts {

// The minutes of a downtime from its start to its end time ("hh:mm:ss"): an end that
// sorts before the start lies on the next day (a blank time counts as midnight); whole
// minutes, half a minute up, so 0 to 1440. The dates play no part.
double downtime_minutes(const std::string& start, const std::string& end);

// The spent quantity of a material ticket: received minus left, to two decimals as
// stored. Below zero when more is left than was received (stock carried over).
double spent_quantity(double received, double left);

// Sets in `rec` what follows from its other fields: for "S" and "M" the spent quantity
// MAT_QTI_ = spent_quantity(MAT_QTU_, MAT_QTO_); for "Z" MAT_QTU_ =
// downtime_minutes(MAT_TIME_, MAT_TIMO_). Other kinds are left as they are.
// true when a value changed.
bool derive_ticket_numbers(TicketRecord& rec);

// The same on the current record of the current work area; a field is written only
// when its value changes.
void derive_current_ticket_numbers();

} // namespace shifts
