#include "shifts/ticket_order.h"

namespace shifts {

// The work-order register's change is not part of the program yet: nothing changes.
void PROMENA_NALOGA_U_KUPONU(int) {}

} // namespace shifts
