/*
 * Gives one Process, built on first call and shared by all callers.
 */
#include "platform/osnovkax/process.h"

namespace osnovkax {

Process& proc()
{
    static Process p;
    return p;
}

} // namespace osnovkax
