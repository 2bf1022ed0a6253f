#pragma once
// F6 of the register windows: the EAN-13 barcode made from the row's code.
#include <string>

#include "platform/gui/dialog.h"

namespace registers::frame {

// Writes BARCOD13_KONTROLNIBROJ(code) into `barcode_field` of the current record of the
// current work area under a record lock tried once, and repaints the view; whatever the
// field held is replaced. At the end of the table, or when the lock is refused, nothing
// is written and nothing is shown.
void PROMENI_BARCOD(const std::string& code, const std::string& barcode_field, const gui::ObjectRef& oBrowse);

} // namespace registers::frame
