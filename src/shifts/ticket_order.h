#pragma once
// The work-order change from the ticket card.
namespace shifts {

// nn 1 (the ticket card's button): the work-order change of the active machine
// (IZMENA_BROJA_NALOGA with broj___masine), then the active machine's order designation
// and barcode (oznaka___naloga, barcod___naloga: the new order, or the unchanged one when
// nothing was taken) into PRO_NALO_ and PRO_NAL_ of the current RAD1 record, and the main
// window's two order lines (saynalogmali, saynalogveliki) shown again without a restart.
// nn 2: an order from the work-order picker straight into the ticket (designation and
// barcode as the picker gives them); the machine, KUPON1.INI and the working context stay
// as they are; nothing is written when no order was taken. Other values change nothing.
// RAD1 must be open on the ticket; its record pointer does not move. The caller's work
// area is current again on return.
void PROMENA_NALOGA_U_KUPONU(int nn = 1);

} // namespace shifts
