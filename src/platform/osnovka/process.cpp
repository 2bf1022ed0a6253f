/*
 * Keeps one Process object, made at the first proc() call, and hooks setting two fields.
 */
#include "platform/osnovka/process.h"

namespace osnovka {

Process& proc()
{
    static Process p;
    return p;
}

void set_program_folder(const std::filesystem::path& folder)
{
    proc().program_folder = folder;
}

void set_version(const std::string& version)
{
    proc().version = version;
}

} // namespace osnovka
