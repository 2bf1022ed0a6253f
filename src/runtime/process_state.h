#pragma once
// The runtime's process object: the one place for runtime-wide state.
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runtime/date.h"
#include "runtime/errhandler.h"

namespace rt {

struct RunningOperation {
    std::string name;
    int line = 0;
};

// The printer redirection into a text file (printer.h).
struct PrinterOutput {
    int fd = -1;
    std::string path;
    int margin = 0;
    bool failed = false;
    std::string pending;   // lines not yet written, in code page 1250
};

// Maps a network or drive path text ("\\R7\KUPON\...", "C:\...") to a local
// path; nullopt when the text is unreachable. Installed by the base library.
using PathMapper = std::function<std::optional<std::string>(const std::string& text)>;

// A library loaded from a descriptor (rt::DLLLOAD_OPENED): its file and the descriptor of
// its own, kept open while the library stays in memory, by which the loader knows it.
struct OpenedLibrary {
    unsigned long long device = 0;
    unsigned long long inode = 0;
    int fd = -1;
};

struct Process {
    Clock clock;                            // empty members: the system clock
    ErrorHandler error_handler;             // empty: the default handler
    MsgboxHandler msgbox_handler;           // empty: stderr
    std::vector<RunningOperation> operations;  // outermost first
    std::vector<std::string> engines;       // loaded table engines, upper case
    std::string default_engine = "DBFNTX";
    std::vector<int> started_children;      // pids of programs started without waiting, not yet reaped
    std::string dl_error;                   // the system's text for the last failed library load or bind
    std::vector<OpenedLibrary> opened_libraries;   // libraries loaded from a descriptor
    PrinterOutput printer;
    PathMapper path_mapper;                 // empty: such paths are unreachable
    std::string ads_date_format;            // recorded by the kit's _ADSSETDATEFORMAT
    std::string scratch_folder;             // the process's private temporary folder (files.h), "" for none
    std::vector<std::string> unused_scratch_stems;   // note_unused_scratch_stem (files.h), not yet looked up
};

Process& proc();

} // namespace rt
