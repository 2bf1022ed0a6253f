#include "runtime/process.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "runtime/error.h"
#include "runtime/files.h"
#include "runtime/process_state.h"
#include "runtime/text.h"

extern char** environ;

namespace fs = std::filesystem;

namespace rt {

namespace {

// Programs started without waiting are reaped here, so none stays a zombie for long.
// Only those: another part of the program may wait for children of its own.
void reap_finished_children()
{
    std::vector<int>& children = proc().started_children;
    std::erase_if(children, [](int pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
}

std::string base_name(const std::string& path)
{
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The executable name of a running process: the target of /proc/<pid>/exe, or the
// first command-line argument where the link cannot be read (another user's process).
std::string process_exe_name(const fs::path& proc_dir)
{
    std::ifstream stat_file(proc_dir / "stat");
    std::string stat_line;
    std::getline(stat_file, stat_line);
    const std::size_t close = stat_line.rfind(')');
    if (close != std::string::npos && close + 2 < stat_line.size() && stat_line[close + 2] == 'Z')
        return std::string();  // ended, not yet reaped
    std::error_code ec;
    const fs::path exe = fs::read_symlink(proc_dir / "exe", ec);
    if (!ec)
        return exe.filename().string();
    std::ifstream cmdline(proc_dir / "cmdline", std::ios::binary);
    std::string argv0;
    std::getline(cmdline, argv0, '\0');
    return base_name(argv0);
}

} // namespace

RunResult RUN_PROGRAM(const std::string& program, const std::vector<std::string>& args, bool wait)
{
    RunResult result;
    reap_finished_children();
    const bool bare = program.find_first_of("/\\") == std::string::npos;
    std::string path = program;
    if (!bare) {
        const fs::path resolved = resolve_path(program);
        if (resolved.empty())
            return result;
        path = resolved.string();
    }

    std::vector<std::string> argv_text;
    argv_text.push_back(path);
    argv_text.insert(argv_text.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argv_text)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    pid_t pid = 0;
    const int rc = bare ? ::posix_spawnp(&pid, path.c_str(), &actions, nullptr, argv.data(), environ)
                        : ::posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        set_last_error("NE MOGU DA POKRENEM PROGRAM: " + program + " (" + std::strerror(rc) + ")");
        return result;
    }
    result.started = true;
    result.pid = pid;
    if (!wait) {
        proc().started_children.push_back(pid);
        return result;
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            set_last_error("GREŠKA PRI ČEKANJU PROGRAMA: " + program + " (" + std::strerror(errno) + ")");
            return result;
        }
    }
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

bool PROGRAM_IS_RUNNING(const std::string& exe_name)
{
    reap_finished_children();
    const std::string wanted = UPPER(base_name(ALLTRIM(exe_name)));
    if (wanted.empty())
        return false;
    std::error_code ec;
    for (fs::directory_iterator it("/proc", ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        if (UPPER(process_exe_name(it->path())) == wanted)
            return true;
    }
    return false;
}

} // namespace rt
