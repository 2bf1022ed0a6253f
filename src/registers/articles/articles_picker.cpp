#include "registers/articles/articles_picker.h"

namespace registers::artikli {

// The articles register window is not part of the program yet: nothing is picked.
bool ARTIKLI_SIFARNIK() { return false; }

} // namespace registers::artikli
