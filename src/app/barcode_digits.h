#pragma once
// Internal EAN-13 and EAN-8 barcodes made from a code: the trimmed code left-filled
// with "0" to the body length and closed with the GS1 check digit.
#include <string>
#include <string_view>

namespace app {

std::string BARCOD13_KONTROLNIBROJ(std::string_view code);  // 13 characters
std::string BARCOD(std::string_view ROBS);                  // the same, for a register code
std::string BARCOD8_KONTROLNIBROJ(std::string_view code);   // 8 characters

} // namespace app
