#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <thread>
#include <unistd.h>

#include "runtime/error.h"
#include "runtime/files.h"
#include "runtime/process.h"

namespace fs = std::filesystem;

namespace {

class ProcessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() / ("rt_process_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

std::vector<std::string> read_lines(const fs::path& p)
{
    std::ifstream in(p);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST_F(ProcessTest, ArgumentsReachTheProgramUntouched)
{
    // The started program writes each argument it got on its own line.
    const std::string out = (dir_ / "args.txt").string();
    const std::vector<std::string> args = {
        "a b  c", "\"quoted\"", "it's", "$HOME", "$(touch " + (dir_ / "pwned").string() + ")",
        "x; touch " + (dir_ / "pwned2").string(), "*", "", "Šđ",
    };
    std::vector<std::string> argv = {"-c", "printf '%s\\n' \"$@\" > \"$0\"", out};
    argv.insert(argv.end(), args.begin(), args.end());
    const rt::RunResult r = rt::RUN_PROGRAM("/bin/sh", argv, true);
    ASSERT_TRUE(r.started);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(read_lines(out), args);
    EXPECT_FALSE(fs::exists(dir_ / "pwned"));
    EXPECT_FALSE(fs::exists(dir_ / "pwned2"));
}

TEST_F(ProcessTest, ExitCodeAndFailureToStart)
{
    EXPECT_EQ(rt::RUN_PROGRAM("/bin/sh", {"-c", "exit 7"}, true).exit_code, 7);
    EXPECT_EQ(rt::RUN_PROGRAM("sh", {"-c", "exit 3"}, true).exit_code, 3);   // a bare name is found on PATH
    const rt::RunResult missing = rt::RUN_PROGRAM((dir_ / "nema.exe").string(), {}, true);
    EXPECT_FALSE(missing.started);
    EXPECT_NE(rt::last_error().find("nema.exe"), std::string::npos);
    EXPECT_FALSE(rt::RUN_PROGRAM("no-such-program-anywhere", {}, false).started);
}

TEST_F(ProcessTest, ProgramFoundWithoutRegardToCase)
{
    fs::copy_file("/bin/sh", dir_ / "Tool.EXE");
    const rt::RunResult r = rt::RUN_PROGRAM((dir_ / "TOOL.exe").string(), {"-c", "exit 5"}, true);
    ASSERT_TRUE(r.started);
    EXPECT_EQ(r.exit_code, 5);
}

TEST_F(ProcessTest, StartedWithoutWaitingAndSeenRunning)
{
    fs::copy_file("/bin/sleep", dir_ / "FreeVK.exe");
    EXPECT_FALSE(rt::PROGRAM_IS_RUNNING("freevk.EXE"));
    const rt::RunResult r = rt::RUN_PROGRAM((dir_ / "FreeVK.exe").string(), {"30"}, false);
    ASSERT_TRUE(r.started);
    EXPECT_EQ(r.exit_code, -1);
    EXPECT_TRUE(rt::PROGRAM_IS_RUNNING("FREEVK.exe"));
    EXPECT_TRUE(rt::PROGRAM_IS_RUNNING("C:\\Programs\\freevk.exe"));   // the folder does not count
    EXPECT_FALSE(rt::PROGRAM_IS_RUNNING("FreeVK"));
    ::kill(r.pid, SIGKILL);
    // The killed program is gone once it is reaped; the bound only keeps a broken build
    // from hanging, it is far past any machine's load.
    bool gone = false;
    for (int i = 0; i < 6000 && !gone; ++i) {
        gone = !rt::PROGRAM_IS_RUNNING("FreeVK.exe");   // also reaps the ended child
        if (!gone)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(gone);
}

TEST_F(ProcessTest, ChildInheritsNoOpenFiles)
{
    // A descriptor without close-on-exec, as a table handle might be.
    const int fd = ::open((dir_ / "table.dbf").c_str(), O_CREAT | O_RDWR, 0644);
    ASSERT_GE(fd, 3);
    const std::string out = (dir_ / "fds.txt").string();
    const rt::RunResult r =
        rt::RUN_PROGRAM("/bin/sh", {"-c", "ls -l /proc/$$/fd > \"$0\"", out}, true);
    ::close(fd);
    ASSERT_TRUE(r.started);
    bool inherited = false;
    for (const std::string& line : read_lines(out))
        inherited = inherited || line.find("table.dbf") != std::string::npos;
    EXPECT_FALSE(inherited);
}

// A program started from its opened file runs that file, whatever its name leads to by the
// time it starts: a binary and a "#!" script alike get their arguments as they are, the
// exit code comes back, and the child holds no other open file of ours.
TEST_F(ProcessTest, AnOpenedProgramFileIsTheOneThatRuns)
{
    const fs::path program = dir_ / "program";
    const fs::path out = dir_ / "out.txt";
    const int table = ::open((dir_ / "table.dbf").c_str(), O_CREAT | O_RDWR, 0644);   // no close-on-exec
    ASSERT_GE(table, 3);
    const struct {
        const char* what;
        std::string text;   // the program; "" for a copy of /bin/sh
        std::vector<std::string> args;
        std::vector<std::string> written;
    } cases[] = {
        {"binary", "", {"-c", "printf '%s\\n' \"$@\" > \"$0\"; ls -l /proc/$$/fd >> \"$0\"; exit 5", out.string(), "a b", "$HOME"},
         {"a b", "$HOME"}},
        {"script", "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + out.string() + "'\nls -l /proc/$$/fd >> '" + out.string()
                       + "'\nexit 5\n",
         {"a b", "$HOME"}, {"a b", "$HOME"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(program);
        if (c.text.empty())
            fs::copy_file("/bin/sh", program);
        else
            std::ofstream(program) << c.text;
        fs::permissions(program, fs::perms::owner_all);
        const int fd = ::open(program.c_str(), O_PATH | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        // The name now leads to another program, which must not run.
        fs::rename(program, dir_ / "opened");
        std::ofstream(program) << "#!/bin/sh\ntouch '" << (dir_ / "replaced-ran").string() << "'\n";
        fs::permissions(program, fs::perms::owner_all);
        fs::remove(out);
        const rt::RunResult r = rt::RUN_OPENED_PROGRAM(fd, program.string(), c.args, true);
        ::close(fd);
        fs::rename(dir_ / "opened", program);
        ASSERT_TRUE(r.started) << rt::last_error();
        EXPECT_EQ(r.exit_code, 5);
        EXPECT_FALSE(fs::exists(dir_ / "replaced-ran"));
        const std::vector<std::string> lines = read_lines(out);
        ASSERT_GE(lines.size(), c.written.size());
        EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + static_cast<long>(c.written.size())),
                  c.written);
        for (const std::string& line : lines)
            EXPECT_EQ(line.find("table.dbf"), std::string::npos) << line;
    }
    ::close(table);
}

} // namespace
