#pragma once
// The operators of an office, as made-up users of a user database of the test's own: children
// drop to their numbers (with the groups the system would give them) and act there.
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/osnovka/process.h"
#include "platform/osnovka/program_folder.h"
#include "platform/osnovka/trusted_files.h"

namespace testing_support {

inline constexpr gid_t kOffice = 60000;   // the operators' group
inline constexpr uid_t kAna = 60001;      // a member by her primary group
inline constexpr uid_t kBoris = 60002;    // a member named in the group's entry
inline constexpr uid_t kCica = 60003;     // outside the group
inline constexpr gid_t kCicasGroup = 60003;
inline constexpr uid_t kUnknown = 60009;  // no entry: a folder copied from another computer

inline osnovka::UserDatabase office_users()
{
    osnovka::UserDatabase db;
    db.user = [](uid_t uid) -> std::optional<osnovka::UserEntry> {
        switch (uid) {
        case 0: return osnovka::UserEntry{"root", 0, 0};
        case kAna: return osnovka::UserEntry{"ana", kAna, kOffice};
        case kBoris: return osnovka::UserEntry{"boris", kBoris, 60102};
        case kCica: return osnovka::UserEntry{"cica", kCica, kCicasGroup};
        default: return std::nullopt;
        }
    };
    db.members = [](gid_t gid) {
        return gid == kOffice ? std::vector<std::string>{"boris"} : std::vector<std::string>{};
    };
    return db;
}

// The office's tool as the install leaves it in the program folder `program`: root's, and only
// root may write it (the boxes then name it). It does nothing here.
inline void install_office_tool(const std::filesystem::path& program)
{
    const std::filesystem::path tool = program / "office-layout";
    std::filesystem::remove(tool);
    std::ofstream(tool) << "#!/bin/sh\nexit 0\n";
    ASSERT_EQ(::chown(tool.c_str(), 0, 0), 0);
    ASSERT_EQ(::chmod(tool.c_str(), 0755), 0);
}

// The line a box gives root to run the tool of the program folder `program` with `act` ("open",
// "remove", "settings") on `path` (both absolute and without a quote in them).
inline std::string tool_line(const std::filesystem::path& program, const std::string& act, const std::filesystem::path& path)
{
    return "sudo '" + (program / "office-layout").string() + "' --" + act + " '" + path.string() + "'";
}

// Who acts: a user with the groups the system gives them (root acts as the test itself).
struct Viewer {
    const char* name;
    uid_t uid;
    gid_t gid;
    std::vector<gid_t> groups;
};
inline const Viewer kAnaViews{"ana", kAna, kOffice, {kOffice}};
inline const Viewer kBorisViews{"boris", kBoris, 60102, {60102, kOffice}};
inline const Viewer kCicaViews{"cica", kCica, kCicasGroup, {kCicasGroup}};
inline const Viewer kRootViews{"root", 0, 0, {}};

// Runs `act` in a child as `viewer`; the text it gives back, "<child failed>" when the child
// could not become that user or did not end normally.
inline std::string as_viewer(const Viewer& viewer, const std::function<std::string()>& act)
{
    if (viewer.uid == 0)
        return act();
    int out[2];
    if (::pipe(out) != 0)
        return "<pipe>";
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(out[0]);
        if (::setgroups(viewer.groups.size(), viewer.groups.data()) != 0 || ::setgid(viewer.gid) != 0
            || ::setuid(viewer.uid) != 0)
            ::_exit(1);
        const std::string text = act();
        const bool written = ::write(out[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
        ::_exit(written ? 0 : 1);
    }
    ::close(out[1]);
    std::string text;
    char buf[4096];
    for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;)
        text.append(buf, static_cast<std::size_t>(n));
    ::close(out[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? text : "<child failed>";
}

// A program folder "kupon" (the program folder for the test) in a folder every user may
// enter, the office's user database in place, and the umask as it was at the end.
class OfficeFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "acting as the operators of an office needs root";
        saved_ = osnovka::set_user_database(office_users());
        ASSERT_EQ(::chmod(top_.dir().c_str(), 0755), 0);
        std::filesystem::create_directory(office_);
        osnovka::set_program_folder(office_);
    }
    void TearDown() override
    {
        osnovka::set_user_database(saved_);
        ::umask(mask_);
    }

    ProgramFolder top_;
    std::filesystem::path office_ = top_.dir() / "kupon";
    osnovka::UserDatabase saved_;
    mode_t mask_ = ::umask(022);
};

// The office's program folder as its layout leaves it: root's, of the office's group, the
// group's to write, sticky (only a file's owner renames or removes it) and setgid.
class LaidOutOffice : public OfficeFolder {
protected:
    void SetUp() override
    {
        OfficeFolder::SetUp();
        if (IsSkipped())
            return;
        ASSERT_EQ(::chown(office_.c_str(), 0, kOffice), 0);
        ASSERT_EQ(::chmod(office_.c_str(), 03775), 0);
    }
};

} // namespace testing_support
