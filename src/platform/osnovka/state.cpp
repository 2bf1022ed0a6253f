/*
 * Keeps one Process object, made at the first process() call, and hooks setting two fields.
 */
#include "platform/osnovka/state.h"

namespace osnovka {

Process& process()
{
    static Process p;
    return p;
}

void set_program_folder(const std::filesystem::path& folder)
{
    process().program_folder = folder;
}

void set_version(const std::string& version)
{
    process().version = version;
}

} // namespace osnovka
