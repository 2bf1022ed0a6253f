/*
 * Holds the single Process, built on the first call and shared by reference after that.
 */
#include "platform/vuzuzozuv/state.h"

namespace vuzuzozuv {

Process& process()
{
    static Process p;
    return p;
}

} // namespace vuzuzozuv
