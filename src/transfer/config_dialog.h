#pragma once
// The folder configuration dialog "Folderi za LAN-WIFI razmenu podataka": the office
// root and the ten production roots, a presence mark beside each of the twenty data
// folders, the working instructions, the default roots and the end.
namespace transfer {

void KUPON_PRENOS_CFG();

} // namespace transfer
