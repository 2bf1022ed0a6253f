#include "platform/osnovka/checked_program.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/osnovka/messages.h"
#include "platform/osnovka/program.h"
#include "platform/osnovka/temp.h"
#include "platform/osnovka/trusted_files.h"
#include "runtime/error.h"

namespace osnovka {

namespace {

// The private temporary folder opened to run a program in, checked to be this user's alone;
// -1 (with the reason as rt::last_error()) when it is not.
int private_folder()
{
    const std::filesystem::path folder = tmp_folder();
    const int fd = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat st {};
    if (fd >= 0 && ::fstat(fd, &st) == 0 && st.st_uid == ::geteuid() && !(st.st_mode & (S_IWGRP | S_IWOTH)))
        return fd;
    rt::set_last_error(folder.string() + ": " + (fd < 0 ? std::strerror(errno) : "folder nije samo ovog korisnika"));
    if (fd >= 0)
        ::close(fd);
    return -1;
}

} // namespace

CheckedStart RUN_CHECKED_PROGRAM(const std::string& program, const std::vector<std::string>& args, bool wait,
                                 RunsIn where)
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
    const int folder = where == RunsIn::PrivateFolder ? private_folder() : -1;
    if (where == RunsIn::PrivateFolder && folder < 0) {
        start.outcome = ProgramStart::Failed;
        return start;
    }
    start.run = rt::RUN_OPENED_PROGRAM(file.fd(), start.found, args, wait, folder);
    if (folder >= 0)
        ::close(folder);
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
