#include "platform/osnovka/program.h"

#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <vector>

#include "platform/osnovka/paths.h"
#include "platform/osnovka/temp.h"
#include "runtime/files.h"
#include "runtime/process.h"
#include "runtime/text.h"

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

namespace fs = std::filesystem;

// The command-line arguments of a process ("" for a process that has ended).
std::vector<std::string> arguments_of(const fs::path& proc_dir)
{
    std::ifstream in(proc_dir / "cmdline", std::ios::binary);
    std::vector<std::string> args;
    for (std::string arg; std::getline(in, arg, '\0');)
        args.push_back(arg);
    return args;
}

// Whether a file named by a process's arguments is a plain file, told from its inode alone:
// nothing another process names is ever opened (a pipe at the name would hold the look).
bool names_plain_file(const fs::path& file)
{
    std::error_code ec;
    return fs::is_regular_file(file, ec);
}

// The program files a live process runs: its executable and, for a script run by its
// interpreter, the script (the interpreter's first argument, or its second after one option),
// resolved from the process's own folder or descriptors.
std::vector<fs::path> programs_of(const fs::path& proc_dir)
{
    std::vector<fs::path> programs;
    std::error_code exe_ec;
    const fs::path exe = fs::read_symlink(proc_dir / "exe", exe_ec);
    if (!exe_ec)
        programs.push_back(exe);   // another user's process does not show it
    std::error_code ec;
    const std::vector<std::string> args = arguments_of(proc_dir);
    std::size_t at = 1;
    if (at < args.size() && !args[at].empty() && args[at][0] == '-')
        ++at;
    if (at < args.size() && !args[at].empty()) {
        fs::path script = args[at];
        // A script started from a checked descriptor is named by that descriptor: the
        // process's own entry of it names the file.
        if (script.parent_path() == "/proc/self/fd" || script.parent_path() == "/dev/fd")
            script = fs::read_symlink(proc_dir / "fd" / script.filename(), ec);
        else if (script.is_relative())
            script = fs::read_symlink(proc_dir / "cwd", ec) / script;
        if (!ec && names_plain_file(script))
            programs.push_back(script);
    }
    return programs;
}

// Whether a live process of this user runs a program file that `matches`. Another user's
// processes are not looked at: what they name is theirs to choose.
template <class Match>
bool any_process_runs(Match&& matches)
{
    std::error_code ec;
    for (fs::directory_iterator it("/proc", ec), end; !ec && it != end; it.increment(ec)) {
        const std::string pid = it->path().filename().string();
        if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos)
            continue;
        struct stat st {};
        if (::stat(it->path().c_str(), &st) != 0 || st.st_uid != ::geteuid())
            continue;
        for (const fs::path& program : programs_of(it->path()))
            if (matches(program))
                return true;
    }
    return false;
}

} // namespace

bool ISAPPRUNNING(const std::string& program)
{
    std::string name = normalize_separators(program);
    std::size_t slash = name.rfind('/');
    if (slash == std::string::npos) {
        if (rt::PROGRAM_IS_RUNNING(name))
            return true;
        // A script runs under its interpreter's name; it counts by its own.
        const std::string wanted = rt::UPPER(rt::ALLTRIM(name));
        return !wanted.empty()
               && any_process_runs([&](const fs::path& p) { return rt::UPPER(p.filename().string()) == wanted; });
    }
    // A program named with its folder: that very file, not another program of the
    // same name elsewhere.
    const fs::path local = rt::resolve_path(LOCAL_PATH(program));
    if (local.empty())
        return false;
    std::error_code ec;
    const fs::path wanted = fs::canonical(local, ec);
    if (ec)
        return false;
    return any_process_runs([&](const fs::path& p) {
        std::error_code same_ec;
        return fs::equivalent(p, wanted, same_ec);
    });
}

std::string FIND_PROGRAM(const std::string& program)
{
    if (program.find_first_of("/\\") != std::string::npos) {
        const fs::path local = rt::resolve_path(LOCAL_PATH(program));
        return !local.empty() && rt::FILE_EXISTS(local.string()) ? local.string() : std::string();
    }
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "";
    for (std::size_t from = 0; from <= folders.size();) {
        std::size_t colon = folders.find(':', from);
        if (colon == std::string::npos)
            colon = folders.size();
        const fs::path candidate = fs::path(folders.substr(from, colon - from)) / program;
        if (colon > from && ::access(candidate.c_str(), X_OK) == 0) {
            std::error_code ec;
            if (fs::is_regular_file(candidate, ec))
                return candidate.string();
        }
        from = colon + 1;
    }
    return "";
}

void XRUN_END()
{
    remove_tmp_folder();
}

} // namespace osnovka
