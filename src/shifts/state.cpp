/*
 * Holds the shift subsystem's single process object, built on first use.
 */
#include "shifts/state.h"

namespace shifts {

Process& proc()
{
    static Process p;
    return p;
}

} // namespace shifts
