#pragma once
// Starting other programs. A program gets its arguments as a list and is never started
// through a shell, so blanks, quotes and other characters in an argument reach it as
// they are. A child inherits no open files besides standard input, output and error
// (an inherited table handle would keep the table's locks alive).
// (The runtime's process object, rt::proc(), is in process_state.h.)
#include <string>
#include <vector>

namespace rt {

struct RunResult {
    bool started = false;   // false: the program could not be started (see last_error())
    int exit_code = -1;     // when waited for: the exit code, -1 if it ended by a signal
    int pid = 0;
};

// program: a full path, a path relative to the current folder (both matched without
// regard to case), or a bare name looked up on PATH.
RunResult RUN_PROGRAM(const std::string& program, const std::vector<std::string>& args, bool wait);

// Starts the program file opened as `fd` (an O_PATH descriptor does) rather than a name, so
// the file started is the one that was examined. `program` is its name for the program
// (its first argument) and for errors. The child gets the file as descriptor 3 besides
// standard input, output and error: a script's interpreter reads it through that. `folder`, a
// descriptor of a folder (-1: this program's current folder), is the folder it runs in.
RunResult RUN_OPENED_PROGRAM(int fd, const std::string& program, const std::vector<std::string>& args, bool wait,
                             int folder = -1);

// Whether a program whose executable file name is exe_name (e.g. "FreeVK.exe", matched
// without regard to case, folder ignored) is running.
bool PROGRAM_IS_RUNNING(const std::string& exe_name);

// A text as a shell takes it, whatever it holds, for a command line a box gives the user to
// type: in single quotes, a quote in it closed, escaped and opened again ('it'\''s').
std::string shell_quoted(const std::string& text);

} // namespace rt
