#include "registers/downtime/downtime_picker.h"

namespace registers::zastoji {

// The downtime-reason window is not part of the program yet: nothing is taken.
bool ZASTOJ_BROWSER(bool) { return false; }

} // namespace registers::zastoji
