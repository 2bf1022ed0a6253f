#include "platform/osnovka/checked_program.h"

#include "platform/osnovka/messages.h"
#include "platform/osnovka/program.h"
#include "platform/osnovka/trusted_files.h"
#include "runtime/error.h"

namespace osnovka {

CheckedStart RUN_CHECKED_PROGRAM(const std::string& program, const std::vector<std::string>& args, bool wait)
{
    CheckedStart start;
    start.found = FIND_PROGRAM(program);
    if (start.found.empty())
        return start;
    // What was found is looked up once more by check_program, folder by folder: judged and
    // started is the file that descriptor holds, whatever the name holds by then.
    const CheckedFile file = check_program(start.found);
    if (!file.present())
        return start;
    if (!file.counts()) {
        start.outcome = ProgramStart::Refused;
        start.refused = file.refused();
        return start;
    }
    start.run = rt::RUN_OPENED_PROGRAM(file.fd(), start.found, args, wait);
    start.outcome = start.run.started ? ProgramStart::Started : ProgramStart::Failed;
    return start;
}

bool START_CHECKED_PROGRAM(const std::string& program, const std::vector<std::string>& args, bool wait,
                           const std::string& what)
{
    const CheckedStart start = RUN_CHECKED_PROGRAM(program, args, wait);
    switch (start.outcome) {
    case ProgramStart::Started:
        return true;
    case ProgramStart::Missing:
        C__GRESKA("Nema programa:;" + program, "STOP");
        return false;
    case ProgramStart::Refused:
        untrusted_file_box(what + ";" + program, start.refused);
        return false;
    case ProgramStart::Failed:
        C__GRESKA(what + ";" + program + ";" + rt::last_error(), "STOP");
        return false;
    }
    return false;
}

} // namespace osnovka
