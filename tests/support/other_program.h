#pragma once
// Another program on the data folder, in a child process (as the user and groups given, the
// first group its own, where a user is given): `body` runs there and says what it found, and
// the child stays, with what it holds (and any thread it started), until the object ends.
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/osnovka/program.h"

namespace app_test {

class OtherProgram {
public:
    explicit OtherProgram(const std::function<std::string()>& body, uid_t uid = 0, std::vector<gid_t> groups = {})
    {
        int report[2], end[2];
        if (::pipe(report) != 0 || ::pipe(end) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(report[0]);
            ::close(end[1]);
            std::string said = "not that user";
            if (groups.empty()
                || (::setgroups(groups.size(), groups.data()) == 0 && ::setgid(groups.front()) == 0
                    && ::setuid(uid) == 0)) {
                ::umask(022);
                try {
                    said = body();
                } catch (const osnovka::QuitProgram&) {
                    said = "quit";
                } catch (const std::exception& e) {
                    said = e.what();
                }
            }
            said += '\n';
            (void)!::write(report[1], said.data(), said.size());
            char c;
            (void)!::read(end[0], &c, 1);
            ::_exit(0);
        }
        ::close(report[1]);
        ::close(end[0]);
        end_ = end[1];
        char c;
        while (::read(report[0], &c, 1) == 1 && c != '\n')
            said_ += c;
        ::close(report[0]);
    }
    ~OtherProgram() { end(); }
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;
    const std::string& said() const { return said_; }
    // Told by a byte: a child forked meanwhile would hold the pipe open.
    void end()
    {
        if (end_ >= 0) {
            (void)!::write(end_, "x", 1);
            ::close(end_);
            end_ = -1;
        }
        if (pid_ > 0) {
            ::waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }

private:
    pid_t pid_ = -1;
    int end_ = -1;
    std::string said_;
};

} // namespace app_test
