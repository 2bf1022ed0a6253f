// Temporary names from the private folder; the user's name.
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <set>

#include <gtest/gtest.h>

#include "platform/osnovka/folders.h"
#include "platform/osnovka/process.h"
#include "platform/osnovka/temp.h"
#include "runtime/error.h"
#include "runtime/files.h"

namespace {

TEST(TempNames, UniqueUnusedAndInThePrivateFolder)
{
    // tmp_folder() gives the process's private folder, and its rights must be the owner's alone
    // (0700), so stat has to succeed before the mode is read.
    std::filesystem::path folder = osnovka::tmp_folder();
    struct stat st {};
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    std::set<std::string> names;
    // "LD" comes twice: the second call must still yield a new name, which the set insert below
    // catches by failing on any repeat.
    for (const char* prefix : {"TT", "LD", "LI", "OC", "X", "LD"}) {
        std::string name = osnovka::GDE_TMP(prefix);
        EXPECT_EQ(std::filesystem::path(name).parent_path(), folder);
        // rfind(prefix, 0) == 0 holds only when the file name begins with the prefix.
        EXPECT_EQ(std::filesystem::path(name).filename().string().rfind(prefix, 0), 0u);
        EXPECT_TRUE(names.insert(name).second) << name;
    }

    // A name whose file exists already (with any extension, in any case) is skipped; a
    // file whose name only begins with it is no hindrance.
    const struct {
        const char* prefix;
        const char* existing_prefix;
        const char* existing_rest;
        bool skipped;
    } cases[] = {
        {"LD", "ld", ".ntx", true},
        {"LD", "LD", "", true},
        {"LD", "Ld", ".dbf.tmp", true},
        {"LD", "LD", "0.DBF", false},
        {"LD", "LD", "X", false},
        {"LD", "LD", "_.DBF", false},
        {"ČŠ", "čš", ".dbf", true},
        {"ČŠ", "ČŠ", "Ž.DBF", false},
    };
    for (const auto& c : cases) {
        // The next name is predicted as the prefix followed by tmp_counter + 1; with a counter of
        // 41, n is "42" and a planted "ld42.ntx" must push GDE_TMP past LD42.
        const std::string n = std::to_string(osnovka::proc().tmp_counter + 1);
        const std::filesystem::path existing = folder / (c.existing_prefix + n + c.existing_rest);
        SCOPED_TRACE(existing.filename().string());
        std::ofstream(existing) << "x";
        const std::string name = osnovka::GDE_TMP(c.prefix);
        // "LD420.DBF" only begins with LD42, so LD42 is still taken and the name equals the prefix
        // plus n.
        EXPECT_EQ(std::filesystem::path(name).filename().string() != c.prefix + n, c.skipped);
        // Removing the planted file keeps it from lying in the folder for later cases and tests.
        std::filesystem::remove(existing);
    }
}

// The names made in the folder are followed between two new names; when more came than
// the system keeps notes of, the folder is read again.
TEST(TempNames, NamesMadeInTheFolderMeanwhileAreSeenEvenPastTheNotesKept)
{
    const std::filesystem::path folder = osnovka::tmp_folder();
    // The file planted below is made after this call, so it can only be skipped if a change made
    // afterwards is noticed.
    osnovka::GDE_TMP("LD");   // the folder's names are known from here on
    const auto next_is_skipped = [&](const std::string& made) {
        const std::string n = std::to_string(osnovka::proc().tmp_counter + 1);
        std::ofstream(folder / (made + n + ".dbf")) << "x";
        return std::filesystem::path(osnovka::GDE_TMP("LD")).filename() != "LD" + n;
    };
    EXPECT_TRUE(next_is_skipped("ld"));

    // kept stays 16384 when the file cannot be opened.
    long kept = 16384;
    std::ifstream("/proc/sys/fs/inotify/max_queued_events") >> kept;
    if (kept > 200000)
        GTEST_SKIP() << "the system keeps " << kept << " notes";
    // Creating and removing kept + 1 files makes more changes than the system queues, so "Ld" + n
    // planted next can only be seen by reading the folder again.
    for (long i = 0; i <= kept; ++i) {
        const std::filesystem::path p = folder / ("F" + std::to_string(i));
        std::ofstream(p) << "x";
        std::filesystem::remove(p);
    }
    EXPECT_TRUE(next_is_skipped("Ld"));
    osnovka::TMP_ISPRAZNI();
    // After TMP_ISPRAZNI empties the folder, a file "LDX" + n is not LD + n with an extension, so
    // LD + n is taken.
    EXPECT_FALSE(next_is_skipped("LDX"));
}

TEST(TempNames, ThePrivateFolderIsTheEnginesScratchFolderWhileItExists)
{
    // The whole Process is saved and put back at the end so later tests keep the original folder
    // and counter.
    osnovka::Process saved = osnovka::proc();
    // With tmp_folder cleared, the next GDE_TMP makes a fresh folder, which counts as the engine's
    // scratch folder until remove_tmp_folder.
    osnovka::proc().tmp_folder.clear();
    const std::string name = osnovka::GDE_TMP("LD");
    EXPECT_TRUE(rt::in_scratch_folder(name + ".DBF"));
    EXPECT_FALSE(rt::in_scratch_folder(std::filesystem::current_path() / "KUPON2.DBF"));
    osnovka::remove_tmp_folder();
    EXPECT_FALSE(rt::in_scratch_folder(name + ".DBF"));
    osnovka::proc() = saved;
}

TEST(TempNames, TwoProcessesGetDifferentFolders)
{
    std::filesystem::path mine = osnovka::tmp_folder();
    osnovka::Process saved = osnovka::proc();
    osnovka::proc().tmp_folder.clear();   // as a second program would start
    // The counter starts at 0 again, as in a program just started.
    osnovka::proc().tmp_counter = 0;
    std::filesystem::path other = osnovka::tmp_folder();
    std::string other_name = osnovka::GDE_TMP("TT");
    osnovka::remove_tmp_folder();
    osnovka::proc() = saved;

    EXPECT_NE(mine, other);
    EXPECT_NE(std::filesystem::path(other_name).parent_path(), mine);
}

TEST(TempNames, TheFolderGoesWithItsProcessButNotWithAForkedChild)
{
    const std::filesystem::path mine = osnovka::tmp_folder();
    int pipefd[2];
    ASSERT_EQ(::pipe(pipefd), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child ends normally: the parent's folder stays; a folder of the
        // child's own goes with it.
        ::close(pipefd[0]);
        // The child clears its copy of tmp_folder so tmp_folder() makes a folder of its own, and
        // sends that path back through the pipe.
        osnovka::proc().tmp_folder.clear();
        const std::string own = osnovka::tmp_folder().string();
        const ssize_t written = ::write(pipefd[1], own.data(), own.size());
        std::exit(written == static_cast<ssize_t>(own.size()) ? 0 : 1);
    }
    ::close(pipefd[1]);
    char buffer[512];
    // A single read of up to 512 bytes takes the child's path; its folder must be gone once the
    // child has exited, while the parent's stays.
    const ssize_t got = ::read(pipefd[0], buffer, sizeof buffer);
    ::close(pipefd[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_GT(got, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_FALSE(std::filesystem::exists(std::string(buffer, static_cast<std::size_t>(got))));
    EXPECT_TRUE(std::filesystem::exists(mine));
}

TEST(TempNames, EmptyingKeepsTheFolder)
{
    std::filesystem::path folder = osnovka::tmp_folder();
    // A file and a subfolder are both removed by TMP_ISPRAZNI, but the folder itself is kept.
    std::ofstream(osnovka::GDE_TMP("OC") + ".DBF") << "x";
    std::filesystem::create_directories(folder / "sub");
    osnovka::TMP_ISPRAZNI();
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

class UserName : public ::testing::Test {
protected:
    void SetUp() override
    {
        // USER may be unset; then saved_ stays empty and TearDown sets USER to that empty text.
        if (const char* u = std::getenv("USER"))
            saved_ = u;
    }
    void TearDown() override { ::setenv("USER", saved_.c_str(), 1); }
    std::string saved_;
};

TEST_F(UserName, PlainNameIsTaken)
{
    ::setenv("USER", "marko", 1);
    EXPECT_EQ(osnovka::USER_NAME(), "marko");
}

TEST_F(UserName, NameThatWouldLeaveTheProgramFolderIsRefused)
{
    // "." is not a folder of its own: it would be the program folder itself.
    for (const char* bad : {"../admin", "a/b", "a\\b", "..", "x..y", "."}) {
        ::setenv("USER", bad, 1);
        EXPECT_THROW(osnovka::USER_NAME(), rt::Error) << bad;
    }
}

} // namespace
