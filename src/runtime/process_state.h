#pragma once
// The runtime's process object: the one place for runtime-wide state.
#include <string>
#include <vector>

#include "runtime/date.h"
#include "runtime/errhandler.h"

namespace rt {

struct RunningOperation {
    std::string name;
    int line = 0;
};

struct Process {
    Clock clock;                            // empty members: the system clock
    ErrorHandler error_handler;             // empty: the default handler
    MsgboxHandler msgbox_handler;           // empty: stderr
    std::vector<RunningOperation> operations;  // outermost first
    std::vector<std::string> engines;       // loaded table engines, upper case
    std::string default_engine = "DBFNTX";
    std::string ads_date_format;            // recorded by the kit's _ADSSETDATEFORMAT
};

Process& process();

} // namespace rt
