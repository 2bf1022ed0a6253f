#include "platform/osnovkax/state.h"

namespace osnovkax {

Process& process()
{
    static Process p;
    return p;
}

} // namespace osnovkax
