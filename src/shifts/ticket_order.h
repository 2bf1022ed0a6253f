#pragma once
// The work-order change from the ticket card.
namespace shifts {

// With nn 1: the work-order change of the active machine, then the active machine's
// order designation and barcode into PRO_NALO_ and PRO_NAL_ of the current RAD1 record.
void PROMENA_NALOGA_U_KUPONU(int nn = 1);

} // namespace shifts
