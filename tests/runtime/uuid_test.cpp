/*
 * Checks the shape and uniqueness of generated identifiers, and that a child made by fork does not
 * draw the same identifier as its parent after the fork. The child sends its one identifier
 * through a pipe and ends, and the parent compares it with the next identifier it draws itself.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <set>

#include "runtime/uuid.h"

namespace {

TEST(Uuid, RandomVersion4UpperCase)
{
    std::set<std::string> seen;
    for (int i = 0; i < 1000; ++i) {
        const std::string u = rt::NEW_UUID();
        ASSERT_EQ(u.size(), 36u);
        for (std::size_t k = 0; k < u.size(); ++k) {
            if (k == 8 || k == 13 || k == 18 || k == 23)
                ASSERT_EQ(u[k], '-') << u;
            else
                ASSERT_TRUE((u[k] >= '0' && u[k] <= '9') || (u[k] >= 'A' && u[k] <= 'F')) << u;
        }
        EXPECT_EQ(u[14], '4') << u;
        EXPECT_NE(std::string("89AB").find(u[19]), std::string::npos) << u;
        seen.insert(u);
    }
    EXPECT_EQ(seen.size(), 1000u);
}

TEST(Uuid, AForkedChildDoesNotRepeatItsParentsUuids)
{
    (void)rt::NEW_UUID();  // the parent's generator is seeded before the fork
    int pipefd[2];
    ASSERT_EQ(::pipe(pipefd), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipefd[0]);
        const std::string u = rt::NEW_UUID();
        // The child exits with 1 if the pipe took fewer than all 36 bytes; _exit keeps the child
        // from running the parent's gtest teardown.
        const ssize_t written = ::write(pipefd[1], u.data(), u.size());
        ::_exit(written == 36 ? 0 : 1);
    }
    ::close(pipefd[1]);
    char buffer[36];
    // One read is taken as enough for the 36 bytes; fewer fails the assertion below.
    const ssize_t got = ::read(pipefd[0], buffer, sizeof buffer);
    ::close(pipefd[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_EQ(got, 36);
    // The parent's next draw and the child's first both follow the same pre-fork generator state,
    // so equal strings would show the child repeating its parent.
    EXPECT_NE(std::string(buffer, 36), rt::NEW_UUID());
}

} // namespace
