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

namespace {

// Whether a live process runs the program file at that path (a zombie has no
// program file any more and does not count).
bool program_file_is_running(const std::filesystem::path& program)
{
    std::error_code ec;
    const std::filesystem::path wanted = std::filesystem::canonical(program, ec);
    if (ec)
        return false;
    for (std::filesystem::directory_iterator it("/proc", ec), end; !ec && it != end; it.increment(ec)) {
        const std::string pid = it->path().filename().string();
        if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::error_code link_ec;
        const std::filesystem::path exe = std::filesystem::read_symlink(it->path() / "exe", link_ec);
        if (!link_ec && exe == wanted)
            return true;
    }
    return false;
}

} // namespace

bool ISAPPRUNNING(const std::string& program)
{
    std::string name = normalize_separators(program);
    std::size_t slash = name.rfind('/');
    if (slash == std::string::npos)
        return rt::PROGRAM_IS_RUNNING(name);
    // A program named with its folder: that very file, not another program of the
    // same name elsewhere.
    const std::filesystem::path local = rt::resolve_path(LOCAL_PATH(program));
    return !local.empty() && program_file_is_running(local);
}

void XRUN_END()
{
    remove_tmp_folder();
}

} // namespace osnovka
