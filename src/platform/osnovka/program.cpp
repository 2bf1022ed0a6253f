#include "platform/osnovka/program.h"

#include <sodium.h>

#include "platform/osnovka/paths.h"
#include "platform/osnovka/temp.h"
#include "runtime/process.h"

namespace osnovka {

void QUIT_QUIT()
{
    throw QuitProgram(0);
}

bool XRUN_STOP()
{
    tmp_folder();
    return sodium_init() >= 0;
}

bool ISAPPRUNNING(const std::string& program)
{
    std::string name = normalize_separators(program);
    std::size_t slash = name.rfind('/');
    return rt::PROGRAM_IS_RUNNING(slash == std::string::npos ? name : name.substr(slash + 1));
}

void XRUN_END()
{
    remove_tmp_folder();
}

} // namespace osnovka
