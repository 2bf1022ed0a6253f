// A transfer copy killed in the middle, and the next copy to the same file.
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "transfer/file_copy.h"
#include "transfer_fixture.h"

namespace {

std::size_t entries(const std::filesystem::path& folder)
{
    return static_cast<std::size_t>(
        std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()));
}

class LeftCopies : public transfer_test::TransferTest {};

// A copy to the production share killed by the system in the middle (its files may not grow
// past 1 MB) leaves its partial copy there; the next copy of that file removes it.
TEST_F(LeftCopies, TheNextCopyRemovesWhatAKilledCopyLeftOnTheShare)
{
    const std::filesystem::path share = root_ / "r1";
    std::filesystem::create_directories(share);
    {
        std::ofstream out(root_ / "KUPON1.DBF", std::ios::binary);
        out << std::string(3000000, 'x');
    }
    const std::string source = (root_ / "KUPON1.DBF").string();
    const std::string target = (share / "KUPON1.DBF").string();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_DFL);
        rlimit small{1000000, 1000000};
        ::setrlimit(RLIMIT_FSIZE, &small);
        transfer::copy_file(source, target);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
    ASSERT_EQ(entries(share), 1u);   // the partial copy

    const transfer::CopyResult r = transfer::copy_file(source, target);
    EXPECT_EQ(r.outcome, transfer::CopyOutcome::Copied);
    EXPECT_EQ(entries(share), 1u);   // the copy alone
    EXPECT_EQ(std::filesystem::file_size(share / "KUPON1.DBF"), 3000000u);
}

} // namespace
