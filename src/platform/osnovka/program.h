#pragma once
// The program's start and end.
#include <stdexcept>
#include <string>

namespace osnovka {

// Thrown by QUIT_QUIT: unwinds to the program's main, which catches it, closes the
// tables and ends the process with `code`.
class QuitProgram : public std::exception {
public:
    explicit QuitProgram(int code = 0) : code_(code) {}
    int code() const { return code_; }
    const char* what() const noexcept override { return "QUIT_QUIT"; }

private:
    int code_;
};

// Ends the program: throws QuitProgram; never returns.
[[noreturn]] void QUIT_QUIT();

// The first call of the start-up: makes the private temporary folder and prepares
// the password hashing. true when the library is ready.
bool XRUN_STOP();

// true while the program runs for this user: a bare file name matches any running program
// of that name (without regard to case); a path with its folder matches only that file. A
// script run by its interpreter runs as itself, not as the interpreter. Other users'
// processes are not looked at, and no file a process names is opened.
bool ISAPPRUNNING(const std::string& program);

// Where a program would be started from: a path (mapped as any path) when that file
// exists, a bare name from the folders of PATH; "" when there is no such program.
std::string FIND_PROGRAM(const std::string& program);

// The library's end, called by the mains after the tables are closed: removes the
// temporary folder.
void XRUN_END();

} // namespace osnovka
