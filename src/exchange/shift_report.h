#pragma once
// The shift report: every ticket of the year archive for the terminal's current shift,
// of the active machine ("MASINA") or of all machines, in the ticket text report.
#include <string>

namespace exchange {

// Asks for confirmation, lists the tickets and writes and shows the report through
// REPORT_ZA_SMENU_TXT with the output kind nn. false when declined or when the archive
// or the list could not be had (after the table-not-available notice), or when the report
// file could not be written (after its error box); true after the report. The caller's work area is current again on every way out.
bool REPORT_ZA_SMENU(int nn, const std::string& skup);

} // namespace exchange
