#include "runtime/process_state.h"

namespace rt {

Process& process()
{
    static Process state;
    return state;
}

} // namespace rt
