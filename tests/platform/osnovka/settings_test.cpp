// The library's settings dialogs, the text viewer, window position and program check.
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/gui/script.h"
#include "platform/osnovka/folders.h"
#include "platform/osnovka/ini.h"
#include "platform/osnovka/program.h"
#include "platform/osnovka/program_folder.h"
#include "platform/osnovka/settings.h"
#include "platform/osnovka/viewer.h"
#include "platform/osnovka/window.h"
#include "runtime/files.h"
#include "support/other_user.h"

namespace {

using testing_support::ProgramFolder;

// Three scripted answers are used in order: "e" is accepted and stored upper-cased as "E", "E:" is
// refused with an error box, and the third prompt is cancelled, after which the stored letter must
// still be "E".
TEST(Settings, UsbDriveLetterIsCheckedAndStored)
{
    ProgramFolder folder;
    gui::Script script;
    script.answer_text("USB DRAJV", "e").answer_text("USB DRAJV", "E:").cancel("USB DRAJV");
    EXPECT_TRUE(osnovka::CFG_ZIPDRAJV_CHECKBOX());
    EXPECT_EQ(osnovka::INI_READ("C", "Korendir_CFG", "CFG_ZIPDRAJV"), rt::Value(std::string("E")));
    EXPECT_FALSE(osnovka::CFG_ZIPDRAJV_CHECKBOX());   // "E:" is refused
    EXPECT_FALSE(osnovka::CFG_ZIPDRAJV_CHECKBOX());   // cancelled
    EXPECT_EQ(osnovka::read_settings().usb_letter, "E");
    script.verify();
    // Four boxes in all, with the third being the error for "E:"; the others are not pinned down
    // beyond their count.
    ASSERT_EQ(script.boxes().size(), 4u);
    EXPECT_EQ(script.boxes()[2].kind, gui::BoxKind::Error);
}

TEST(Settings, RootsByDatabaseNumber)
{
    // Numbers 1 through 5 get their digit as a suffix, while 0 and values outside that range (6,
    // -1) fall back to the bare name.
    EXPECT_EQ(osnovka::KORENDIR_NAME(0), "KORENDIR");
    EXPECT_EQ(osnovka::KORENDIR_NAME(1), "KORENDIR1");
    EXPECT_EQ(osnovka::KORENDIR_NAME(5), "KORENDIR5");
    EXPECT_EQ(osnovka::KORENDIR_NAME(6), "KORENDIR");
    EXPECT_EQ(osnovka::KORENDIR_NAME(-1), "KORENDIR");
}

TEST(Viewer, ShowsTheFileOrStartsTheConfiguredEditor)
{
    ProgramFolder folder;
    // The file is written under a lower-case name but looked up in upper case, and its CRLF line
    // ends must not show in the viewer's lines.
    folder.write("xfontlog.txt", "prvi\r\n\x8A" "esti\r\n");
    std::string file = osnovka::GDE_EXE() + "\\XFONTLOG.TXT";   // found without regard to case
    gui::Script script;
    EXPECT_TRUE(osnovka::LISTAJ(file, "", false));
    ASSERT_EQ(script.boxes().size(), 1u);
    EXPECT_EQ(script.boxes()[0].kind, gui::BoxKind::ReadOnlyText);
    EXPECT_EQ(script.boxes()[0].lines, (std::vector<std::string>{"prvi", "Šesti"}));

    // Once an editor is configured, the viewer starts it instead of showing a box, so the box
    // count stays at one.
    osnovka::INI_WRITE("C", "SISTEM", "editor", std::string("true"));
    EXPECT_TRUE(osnovka::LISTAJ(file, "", false));
    EXPECT_EQ(script.boxes().size(), 1u) << "the editor shows it, not a box";

    // A configured editor that cannot be found makes the call fail with a "Nema programa:" box,
    // and a missing text file fails with its own "Nema tekst fajla:" box.
    osnovka::INI_WRITE("C", "SISTEM", "editor", std::string("nema-takvog-editora-xyz"));
    EXPECT_FALSE(osnovka::LISTAJ(file, "", false));
    EXPECT_FALSE(osnovka::LISTAJ(osnovka::GDE_EXE() + "\\nema.txt", "", false));
    ASSERT_EQ(script.boxes().size(), 3u);
    EXPECT_EQ(script.boxes()[1].lines[0], "Nema programa:");
    EXPECT_EQ(script.boxes()[2].lines[0], "Nema tekst fajla:");
}

TEST(Window, PositionCentresOnTheDesktop)
{
    // The window is centred in the desktop and shifted by the desktop's origin: (1920-836)/2 = 542
    // across, and (1040-769)/2 = 135 (truncated) plus 40 down gives 175.
    EXPECT_EQ(osnovka::GORELEVOPOS({836, 769}, {1920, 1040}, {0, 40}), (std::array<int, 2>{542, 175}));
    // A window larger than the desktop is placed at the desktop's origin, here {10, 20}.
    EXPECT_EQ(osnovka::GORELEVOPOS({836, 769}, {800, 600}, {10, 20}), (std::array<int, 2>{10, 20}));
    gui::Font f = osnovka::FONT_CODEPAGE(30, "Consolas", 238, false);
    EXPECT_EQ(f, gui::Font("Consolas", 30, false, 238));
}

TEST(Program, RunningProgramFoundByItsPathOrItsFileName)
{
    std::string exe = rt::EXE_PATH().filename().string();
    EXPECT_TRUE(osnovka::ISAPPRUNNING(exe));
    EXPECT_TRUE(osnovka::ISAPPRUNNING(rt::EXE_PATH().string()));
    EXPECT_FALSE(osnovka::ISAPPRUNNING("C:\\KUPON\\FreeVK-nema.exe"));

    // The same program file in another folder is another program: it does not run.
    char folder_template[] = "/tmp/kupon-isapp-XXXXXX";
    // A byte-identical copy under a fresh folder checks that the match is by the running file's
    // path, not by its contents or name alone.
    const std::filesystem::path folder = ::mkdtemp(folder_template);
    std::filesystem::copy_file(rt::EXE_PATH(), folder / exe);
    EXPECT_FALSE(osnovka::ISAPPRUNNING((folder / exe).string()));
    EXPECT_FALSE(osnovka::ISAPPRUNNING("C:\\KUPON\\" + exe)) << "an unreachable path names no running program";
    std::filesystem::remove_all(folder);
}

// Another user's shell whose first argument is `file`, waiting on its input; its pid.
pid_t others_shell_on(const std::filesystem::path& file, int& input)
{
    // The pipe's read end becomes the child's standard input; the write end, handed back, keeps
    // the child's `read line` waiting until the caller closes it.
    int ends[2];
    if (::pipe(ends) != 0)
        return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(ends[0], 0);
        // Groups are dropped and the gid set before the uid, since once the uid is no longer root
        // the gid can no longer be changed.
        if (::setgroups(0, nullptr) == 0 && ::setgid(test_support::kOtherUserId) == 0
            && ::setuid(test_support::kOtherUserId) == 0)
            ::execl("/bin/sh", "sh", file.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(ends[0]);
    input = ends[1];
    return child;
}

// Another user's script of the keyboard's name, and another user's process whose first
// argument names a pipe: the look counts neither as this user's program and opens nothing
// they name (opening a pipe nobody writes would wait for good).
TEST(Program, AnotherUsersProcessesAreNotLookedInto)
{
    // Forking a process that runs as the other user needs the privilege to change uid, so the test
    // is skipped otherwise.
    if (::geteuid() != 0)
        GTEST_SKIP() << "acting as a second local user needs root";
    char folder_template[] = "/tmp/kupon-isapp-XXXXXX";
    const std::filesystem::path folder = ::mkdtemp(folder_template);
    ::chmod(folder.c_str(), 0755);
    const std::filesystem::path script = folder / "KBD-SCRIPT";
    std::ofstream(script) << "#!/bin/sh\nread line\n";
    ::chmod(script.c_str(), 0755);
    const std::filesystem::path pipe = folder / "KBD-PIPE";
    // The FIFO has no writer, so anything that opened it for reading would block; ISAPPRUNNING
    // returning here shows it did not open it.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0666), 0);
    for (const std::filesystem::path& named : {script, pipe}) {
        SCOPED_TRACE(named.string());
        int input = -1;
        const pid_t child = others_shell_on(named, input);
        ASSERT_GT(child, 0);
        // On once the child runs the shell as the other user with the file as its argument.
        const std::string proc = "/proc/" + std::to_string(child);
        const std::string wanted = "sh" + std::string(1, '\0') + named.string() + std::string(1, '\0');
        for (;;) {
            std::ifstream in(proc + "/cmdline", std::ios::binary);
            const std::string args((std::istreambuf_iterator<char>(in)), {});
            struct stat st {};
            if (args == wanted && ::stat(proc.c_str(), &st) == 0 && st.st_uid == test_support::kOtherUserId)
                break;
            ASSERT_EQ(::waitpid(child, nullptr, WNOHANG), 0) << "the other user's shell ended";
            ::sched_yield();
        }
        // Neither the bare file name nor the full path may count as a running program of this
        // user.
        EXPECT_FALSE(osnovka::ISAPPRUNNING(named.filename().string()));
        EXPECT_FALSE(osnovka::ISAPPRUNNING(named.string()));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        ::close(input);
    }
    std::filesystem::remove_all(folder);
}

} // namespace
