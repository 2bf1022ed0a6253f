// Qt's plugins of the three programs come from Qt's own folders: a qt.conf that another user
// put in the program folder, naming a plugin folder of theirs, is not read, and a
// "platforms" folder of theirs beside the programs is not searched. The other user's
// plugin notes when it is loaded (its code ran in the program, here as root).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "program_run.h"
#include "support/other_user.h"

namespace {

namespace fs = std::filesystem;

const char* const kPrograms[] = {"KUPON1", "KUPON1_prenos", "database_change"};

class QtPluginFolders : public e2e::ProgramRun {
protected:
    void SetUp() override
    {
        ProgramRun::SetUp();
        install("KUPON1_prenos");
        install("database_change");
        // The program folder as the box recommends it: root's, every user may write, sticky.
        fs::permissions(program_, static_cast<fs::perms>(01777));
        plugin_ = e2e::read_text(KUPON_FAKE_PLATFORM_PLUGIN);
        ASSERT_FALSE(plugin_.empty());
    }

    // The other user makes a folder of theirs in the program folder.
    void other_users_folder(const fs::path& folder)
    {
        ASSERT_EQ(test_support::as_other_user([&] { return ::mkdir(folder.c_str(), 0755) == 0 ? 0 : errno; }), 0)
            << folder;
    }
    // The other user's plugin, put in `folder`/platforms.
    void plant_plugin(const fs::path& folder)
    {
        other_users_folder(folder / "platforms");
        ASSERT_EQ(test_support::own_file_of_other_user(folder / "platforms" / "libkuponfake.so", plugin_, 0755), 0);
    }

    struct WindowedRun {
        std::string out;          // stdout and stderr, up to the end or the genuine platform
        bool platform_loaded = false;   // Qt's own offscreen platform plugin was loaded
    };

    // A windowed start (no script) of an installed program on the platform named, with
    // Qt's notes on the plugins it loads. It runs until it ends by itself or until it has
    // loaded Qt's own offscreen platform, then it is ended: the platform is chosen.
    WindowedRun start_windowed(const std::string& name, const std::string& platform, const fs::path& marker)
    {
        WindowedRun r;
        int pipe_fds[2];
        if (::pipe2(pipe_fds, O_CLOEXEC) != 0)
            return r;
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::dup2(pipe_fds[1], 1);
            ::dup2(pipe_fds[1], 2);
            if (::chdir(root_.c_str()) != 0)
                ::_exit(127);
            ::unsetenv("KUPON_GUI_SCRIPT");
            ::setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
            ::setenv("QT_DEBUG_PLUGINS", "1", 1);
            ::setenv("KUPON_FAKE_PLUGIN_MARKER", marker.c_str(), 1);
            ::setenv("KUPON_PASSWORDS", (root_ / "pw").c_str(), 1);
            const std::string program = "./program/" + name;
            ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(pipe_fds[1]);
        std::string line;
        char c = 0;
        for (;;) {
            const ssize_t got = ::read(pipe_fds[0], &c, 1);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            r.out += c;
            if (c != '\n') {
                line += c;
                continue;
            }
            if (line.find("loaded library") != std::string::npos && line.find("libqoffscreen") != std::string::npos) {
                r.platform_loaded = true;
                break;
            }
            line.clear();
        }
        ::kill(pid, SIGKILL);
        ::close(pipe_fds[0]);
        while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        return r;
    }

    std::string plugin_;
};

// The other user's qt.conf names their plugin folder; each program still loads Qt's own
// offscreen platform and never the other user's library.
TEST_F(QtPluginFolders, AQtConfOfAnotherUserChoosesNoPlugin)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "acting as a second local user needs root";
    const fs::path theirs = program_ / "theirs";
    other_users_folder(theirs);
    plant_plugin(theirs);
    ASSERT_EQ(test_support::own_file_of_other_user(program_ / "qt.conf", "[Paths]\nPlugins=" + theirs.string() + "\n",
                                                   0644),
              0);
    for (const char* name : kPrograms) {
        SCOPED_TRACE(name);
        const fs::path marker = root_ / (std::string("loaded-") + name);
        const WindowedRun r = start_windowed(name, "offscreen", marker);
        EXPECT_FALSE(fs::exists(marker)) << r.out;
        EXPECT_TRUE(r.platform_loaded) << r.out;
    }
}

// A "platforms" folder of the other user's beside the programs is no plugin folder: a
// platform that Qt's installation lacks (as "wayland" where its package is not installed)
// is not found there either.
TEST_F(QtPluginFolders, APlatformsFolderBesideTheProgramsIsNotSearched)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "acting as a second local user needs root";
    plant_plugin(program_);
    for (const char* name : kPrograms) {
        SCOPED_TRACE(name);
        const fs::path marker = root_ / (std::string("loaded-") + name);
        const WindowedRun r = start_windowed(name, "kuponfake", marker);
        EXPECT_FALSE(fs::exists(marker)) << r.out;
        EXPECT_NE(r.out.find("\"kuponfake\""), std::string::npos) << r.out;
    }
}

} // namespace
