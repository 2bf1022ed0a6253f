#pragma once
// What the mains of the three programs share: the scripted
// run (--gui-script) or the Qt window system, the end of the program by QUIT_QUIT, the
// runtime's error handler, and the closing of tables and of the base library.
#include <functional>
#include <string>
#include <vector>

namespace programs {

struct ShellOptions {
    std::string name;                 // the program's name in the messages of a scripted run
    bool password_option = false;     // "--set-password LEVEL" before any window is needed
};

// Runs `run` with the arguments (the script option taken out); the process exit code.
int program_shell(int argc, char** argv, const ShellOptions& options,
                  const std::function<int(const std::vector<std::string>&)>& run);

} // namespace programs
