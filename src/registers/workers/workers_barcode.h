#pragma once
// F6 of the workers register: the barcode made again from the worker's code.
#include <functional>
#include <string>

namespace registers::radnici {

// Writes BARCOD13_KONTROLNIBROJ(ROBS) into RBARCOD_ of the current record under a
// record lock tried once and redraws the table view (refresh_all); a refused lock
// changes nothing.
void PROMENI_BARCOD(const std::string& ROBS, const std::function<void()>& refresh_all);

} // namespace registers::radnici
