/*
 * Gives the program's single Process, which is built on the first call.
 */
#include "app/process.h"

namespace app {

Process& proc()
{
    static Process p;
    return p;
}

} // namespace app
