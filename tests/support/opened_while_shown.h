#pragma once
// Whether another program can read a table while a box of the program under test waits for the
// operator: the scripted backend's GUI log is watched line by line, and at every box of the
// kinds named (as the log begins its line: "box question", "box password", "box info" ...) a
// child process opens the table shared, once and without waiting, as another terminal's look-up
// would; the box's kind and the outcome are kept in the order the boxes came.
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

#include "runtime/workarea.h"

namespace test_support {

// One shared open of `table` (as rt::USE takes it) in a child process, tried once.
inline bool opened_elsewhere(const std::string& table)
{
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(rt::USE(table, {.alias = "DRUGI"}) ? 0 : 1);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class OpenedWhileShown : public std::streambuf {
public:
    OpenedWhileShown(std::string table, std::vector<std::string> boxes)
        : table_(std::move(table)), boxes_(std::move(boxes))
    {
    }
    // "box question: opened", "box password: held" ...
    std::vector<std::string> seen;

protected:
    int overflow(int c) override
    {
        if (c == EOF)
            return 0;
        line_ += static_cast<char>(c);
        if (c != '\n')
            return c;
        for (const std::string& box : boxes_)
            if (line_.rfind(box + " ", 0) == 0)
                seen.push_back(box + (opened_elsewhere(table_) ? ": opened" : ": held"));
        line_.clear();
        return c;
    }

private:
    std::string table_;
    std::vector<std::string> boxes_;
    std::string line_;
};

} // namespace test_support
