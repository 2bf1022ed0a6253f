#pragma once
// The work-order report: the tickets of the terminal's current work order from the year
// archive, of every shift ("ALL") or of the current shift ("SMENA"), in the work-order
// layout of the ticket text report.
#include <string>

namespace exchange {

// Asks for confirmation, lists the tickets and writes and shows the report through
// REPORT_ZA_NALOGE_TXT with the output kind nn. false when declined or when the archive
// or the list could not be had (after the table-not-available notice), or when the report
// file could not be written (after its error box); true after the report. The caller's work area is current again on every way out.
bool REPORT_ZA_NALOGE(int nn, const std::string& skup);

} // namespace exchange
