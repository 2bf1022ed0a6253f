#pragma once
// F6 of the register windows: the EAN-13 barcode made from the row's code.
#include <functional>
#include <string>

#include "platform/gui/dialog.h"
#include "screens/window_kit.h"

namespace registers::frame {

// Writes BARCOD13_KONTROLNIBROJ(code) into `barcode_field` of the current record of the
// current work area under a record lock tried once, and repaints the view; whatever the
// field held is replaced. At the end of the table, or when the lock is refused, nothing
// is written and nothing is shown.
void PROMENI_BARCOD(const std::string& code, const std::string& barcode_field, const gui::ObjectRef& oBrowse);

// The F6 key of a register window: PROMENI_BARCOD of the code into `barcode_field` of the
// current row; `code` gives the current row's code text at the time of the key.
void barcode_key(screens::WindowFrame& w, std::function<std::string()> code, const std::string& barcode_field);

} // namespace registers::frame
