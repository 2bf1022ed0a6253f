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
// one, offscreen when headless or when no display can be reached, never an end of the
// process), and drops the engine's own at "CloseSyst".
void ensure_application();
void release_application();

// Whether the engine's windows (preview, print dialog, message box) are seen by someone
// who can close them: not on the engine's own application without a screen.
bool can_show_windows();

// The headless PDF path for a report, "" when the switch is not set: the switch's file
// (suffix before the extension) or the report's name in the switch's folder; a name
// already taken gets "-2", "-3" ... so no PDF of a run is written over.
std::string headless_pdf_path(const PreparedReport& pr, const std::string& suffix = "");

// Keeps the error for "GetErrors" and shows it to the user (a box, or the error output
// when no window would be seen); a headless run only keeps it, unless its switch names a
// place that takes no PDF (a missing folder).
void report_failure(const std::string& error);

// Writes the report as a PDF file; false with the reason in error (a missing folder is
// named in it).
bool write_pdf(const PreparedReport& pr, const std::string& path, std::string& error);

// Shows the modal preview; returns when the user closes it. Refused (error) when no
// window would be seen.
bool preview_report(const PreparedReport& pr, const std::string& title, std::string& error);

// Prints the report with the print settings; false when it was not printed: error
// says why (the print dialog asked for where no window would be seen), or is empty when
// the user cancelled the print dialog.
bool print_report(const PreparedReport& pr, const PrintSettings& settings, std::string& error);

} // namespace reportengine
