#pragma once
// The outputs of a prepared report: the preview window (with print and PDF export),
// printing and the PDF file. With KUPON_REPORT_HEADLESS set (a PDF file or a folder)
// the preview writes the PDF there instead and returns at once; printing then goes to
// a PDF file beside it.
#include <string>

#include "reportengine/engine_state.h"
#include "reportengine/report_prepare.h"

namespace reportengine {

// Makes sure a GUI application object exists (a host without one gets an engine-owned
// one, offscreen when headless), and drops the engine's own at "CloseSyst".
void ensure_application();
void release_application();

// The headless PDF path for a report, "" when the switch is not set.
std::string headless_pdf_path(const PreparedReport& pr, const std::string& suffix = "");

// Keeps the error for "GetErrors" and, unless headless, shows it to the user.
void report_failure(const std::string& error);

// Writes the report as a PDF file; false with the reason in error.
bool write_pdf(const PreparedReport& pr, const std::string& path, std::string& error);

// Shows the modal preview; returns when the user closes it.
bool preview_report(const PreparedReport& pr, const std::string& title, std::string& error);

// Prints the report with the print settings; false when it was not printed: error
// says why, or is empty when the user cancelled the print dialog.
bool print_report(const PreparedReport& pr, const PrintSettings& settings, std::string& error);

} // namespace reportengine
