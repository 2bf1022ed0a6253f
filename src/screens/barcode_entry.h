#pragma once
// A dialog that takes one barcode, typed or scanned, built from the screens' kit. No
// screen of the program calls it; only its tests do.
#include <string>

namespace screens {

// The 25-character entry as typed when "YES" closes the dialog; "" for "NO" or the
// window's close button.
std::string UPISI_BARCOD_13(const std::string& title = "", const std::string& prompt = "");

} // namespace screens
