#include "platform/vuzuzozuv/process.h"

#include "platform/osnovka/folders.h"
#include "runtime/files.h"

namespace vuzuzozuv {

Process& proc()
{
    static Process p;
    return p;
}

const std::string& mode()
{
    Process& p = proc();
    if (p.mode.empty())
        p.mode = rt::FILE_EXISTS((osnovka::program_folder() / "ADS").string()) ? "ADS" : "LOC";
    return p.mode;
}

} // namespace vuzuzozuv
