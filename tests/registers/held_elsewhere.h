#pragma once
// Another program holding a register table open (shared) for the length of a test step.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

#include "runtime/workarea.h"

namespace registers_test {

// Another program holding a table open (shared) until this object goes: a child process
// that opens it, reports so through a pipe and waits for the pipe to close.
class HeldElsewhere {
public:
    explicit HeldElsewhere(const std::string& table)
    {
        int up[2], down[2];
        if (::pipe(up) != 0 || ::pipe(down) != 0)
            throw std::runtime_error("pipe");
        child_ = ::fork();
        if (child_ == 0) {
            ::close(up[0]);
            ::close(down[1]);
            const char opened = rt::USE(table, {.alias = "HELD"}) ? '1' : '0';
            (void)!::write(up[1], &opened, 1);
            char c;
            (void)!::read(down[0], &c, 1);   // returns when the parent closes its end
            ::_exit(0);
        }
        ::close(up[1]);
        ::close(down[0]);
        release_ = down[1];
        char opened = '0';
        (void)!::read(up[0], &opened, 1);
        ::close(up[0]);
        EXPECT_EQ(opened, '1');
    }
    ~HeldElsewhere()
    {
        ::close(release_);
        ::waitpid(child_, nullptr, 0);
    }

private:
    pid_t child_ = -1;
    int release_ = -1;
};

} // namespace registers_test
