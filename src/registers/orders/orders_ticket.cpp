#include "registers/orders/orders_ticket.h"

namespace registers::nalozi {

// The work-order register's change is not part of the program yet: nothing changes.
void PROMENA_NALOGA_U_KUPONU(int) {}

} // namespace registers::nalozi
