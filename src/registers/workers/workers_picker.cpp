#include "registers/workers/workers_picker.h"

namespace registers::radnici {

// The workers register window is not part of the program yet: nothing is taken.
bool RADNICI_SIFARNIK(const std::string&, const std::string&) { return false; }

} // namespace registers::radnici
