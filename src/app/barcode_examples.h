#pragma once
// Worked examples of the check digits, shown in an information box: a developer's check
// that no screen of the program calls; only its tests do.

namespace app {

// The EAN-13 of ROBS_ of the current record, step by step.
void TEST_BARCOD13_KONTROLNIBROJ();

// The EAN-8 of an asked code, step by step.
void TEST_BARCOD8_KONTROLNIBROJ();

} // namespace app
