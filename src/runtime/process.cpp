#include "runtime/process.h"

#include <fcntl.h>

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

namespace {

// Where a started program's file is passed on in the child: the descriptor the program is
// started from stays open there (a script's interpreter reads the script through it).
constexpr int kProgramFd = 3;

// Starts `path` (looked up on PATH when `search`) with `args`; `program_fd`, when not -1, is
// handed to the child as descriptor kProgramFd. Every other descriptor past standard error
// is closed in the child. `folder_fd`, when not -1, is the folder the child runs in.
RunResult spawn(const std::string& program, const std::string& path, bool search, int program_fd,
                const std::vector<std::string>& args, const std::string& argv0, bool wait, int folder_fd = -1)
{
    RunResult result;
    std::vector<std::string> argv_text;
    argv_text.push_back(argv0);
    argv_text.insert(argv_text.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argv_text)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (folder_fd >= 0)   // before the descriptors are moved and closed
        posix_spawn_file_actions_addfchdir_np(&actions, folder_fd);
    if (program_fd >= 0)
        posix_spawn_file_actions_adddup2(&actions, program_fd, kProgramFd);
    posix_spawn_file_actions_addclosefrom_np(&actions, program_fd >= 0 ? kProgramFd + 1 : 3);
    pid_t pid = 0;
    const int rc = search ? ::posix_spawnp(&pid, path.c_str(), &actions, nullptr, argv.data(), environ)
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

} // namespace

RunResult RUN_PROGRAM(const std::string& program, const std::vector<std::string>& args, bool wait)
{
    reap_finished_children();
    const bool bare = program.find_first_of("/\\") == std::string::npos;
    std::string path = program;
    if (!bare) {
        const fs::path resolved = resolve_path(program);
        if (resolved.empty())
            return RunResult{};
        path = resolved.string();
    }
    return spawn(program, path, bare, -1, args, path, wait);
}

RunResult RUN_OPENED_PROGRAM(int fd, const std::string& program, const std::vector<std::string>& args, bool wait,
                             int folder)
{
    reap_finished_children();
    // A descriptor of its own above the standard three, so the child's copy is made anew
    // (without close-on-exec) whatever number `fd` has.
    const int own = ::fcntl(fd, F_DUPFD_CLOEXEC, kProgramFd + 1);
    if (own < 0) {
        set_last_error("NE MOGU DA POKRENEM PROGRAM: " + program + " (" + std::strerror(errno) + ")");
        return RunResult{};
    }
    // The child's descriptor entry names the very file that was opened, never a path again.
    const RunResult result
        = spawn(program, "/proc/self/fd/" + std::to_string(kProgramFd), false, own, args, program, wait, folder);
    ::close(own);
    return result;
}

std::string shell_quoted(const std::string& text)
{
    std::string quoted = "'";
    for (const char c : text) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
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
