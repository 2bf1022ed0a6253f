#pragma once
// The print of the shift-machine browser (ŠTAMPAJ): the working list as the shift
// ticket report.
#include <string>

namespace browsers::smena {

// Copies the current work area (every field and record, in its order) into a new
// temporary list (GDE_TMP "LD") opened exclusive as LISTA, orders it on
// "MAS_ID_+str(ZUVA_,3)" (GDE_TMP "LI") and hands it to the shift report writer under
// the title "(1.a.) LISTA KUPONA (SMENA--MAŠINA)" with the output kind nn. The caller's
// area is current again on its first record. false after the notice "LISTA ZA SMENU"
// when the list cannot be made or opened. skup is not used.
bool REPORT___ZA_SMENU(int nn, const std::string& skup = "");

} // namespace browsers::smena
