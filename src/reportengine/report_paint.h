#pragma once
// Laying a prepared report out on pages and painting it on a paged device (a PDF
// writer, a printer or the preview's printer).
#include "reportengine/report_prepare.h"

class QPagedPaintDevice;

namespace reportengine {

// Sets paper, orientation and margins of the device from the report.
void apply_page_layout(const PreparedReport& pr, QPagedPaintDevice& device);

// Paints every page; returns the number of pages, 0 when the device cannot be
// painted on (error says why).
int paint_report(const PreparedReport& pr, QPagedPaintDevice& device, std::string& error);

} // namespace reportengine
