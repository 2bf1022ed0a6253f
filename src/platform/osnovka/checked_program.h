#pragma once
// Programs that a setting names or that lie beside the programs (the text editor, the letter
// converter, the on-screen keyboard, the transfer program's companions) are started only from
// a file that counts as a program by the rule of trusted_files.h (check_program: root's or the
// starter's own, that only its owner may write), and from the very descriptor judged.
#include <string>
#include <vector>

#include "runtime/process.h"

namespace osnovka {

enum class ProgramStart {
    Started,   // run holds the start (and, when waited for, the exit code)
    Missing,   // no such program
    Refused,   // the file does not count: `refused` says why, with the remedy
    Failed,    // it could not be started: rt::last_error() says why
};

struct CheckedStart {
    ProgramStart outcome = ProgramStart::Missing;
    std::string found;     // the file found, "" when there is none
    std::string refused;   // why it does not count (ProgramStart::Refused)
    rt::RunResult run;
};

// The folder a started program runs in: this program's current folder (the data folder once
// entered), or the private temporary folder (temp.h), which only the starter may write. A
// program a setting chooses (the editor, the keyboard) runs there: it finds no file another
// user put for it where it looks first (a Makefile, an editor's or a shell's settings).
enum class RunsIn { CurrentFolder, PrivateFolder };

// Finds `program` as FIND_PROGRAM does (a path mapped as any path, a bare name on PATH), judges
// the file found with check_program and starts it from that descriptor with `args`, in the
// folder `where` says. No box.
CheckedStart RUN_CHECKED_PROGRAM(const std::string& program, const std::vector<std::string>& args, bool wait,
                                 RunsIn where = RunsIn::CurrentFolder);

// The same, and a box when it did not start: "Nema programa:" and `program` when there is no
// such program, the refused-file box headed `what` and `program` when the file does not count,
// `what`, `program` and the system's reason when it could not be started. true when started.
bool START_CHECKED_PROGRAM(const std::string& program, const std::vector<std::string>& args, bool wait,
                           const std::string& what);

} // namespace osnovka
