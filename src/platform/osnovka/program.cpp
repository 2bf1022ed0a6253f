#include "platform/osnovka/program.h"

#include <sodium.h>

#include "platform/osnovka/paths.h"
#include "platform/osnovka/temp.h"
#include "runtime/files.h"
#include "runtime/process.h"

namespace osnovka {

void QUIT_QUIT()
{
    throw QuitProgram(0);
}

bool XRUN_STOP()
{
    tmp_folder();
    // From here on every file call of the runtime reaches network and drive paths
    // through the mapping of OSNOVKA.INI.
    rt::set_path_mapper([](const std::string& text) -> std::optional<std::string> {
        std::optional<std::filesystem::path> local = MAP_PATH(text);
        if (!local)
            return std::nullopt;
        return local->string();
    });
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
