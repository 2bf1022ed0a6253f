#pragma once
// The machines register window "LISTA RADNIH MAŠINA SA KOJIMA PROGRAM RADI".

namespace registers::machines {

// Runs the window over MASHINE.DBF (shared, SIFARNIK1, record order) to its end; the
// caller's work area is current again afterwards. false when the table could not be
// opened (the notices "LISTA RADNIH MAŠINA" and "LISTA RADNIH MAŠINA NEDOSTUPNA"; no
// window). registar has no effect.
bool MASHINE_BROWSER(bool registar = false);

} // namespace registers::machines
