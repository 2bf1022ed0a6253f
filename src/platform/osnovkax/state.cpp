/*
 * Also returns a function-local static Process, built on first call.
 */
#include "platform/osnovkax/state.h"

namespace osnovkax {

Process& proc()
{
    static Process p;
    return p;
}

} // namespace osnovkax
