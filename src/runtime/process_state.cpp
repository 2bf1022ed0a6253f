/*
 * Holds the single Process object, built on the first call to proc().
 */
#include "runtime/process_state.h"

namespace rt {

Process& proc()
{
    static Process state;
    return state;
}

} // namespace rt
