#pragma once
// A data folder's lock file as old as a test needs it. Its age counts from the later of its
// write and change times, and nobody sets a change time back: a lock file that counts as made
// long ago is either one a program made beside an empty working list (which never counts as
// made anew), or one whose while has really passed by the folder's clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

#include "app/folder_lock_file.h"

namespace app_test {

// The folder's lock file from before: the lock file at the name replaced by one the programs
// make while the working list holds no ticket (its tickets, if any, set aside meanwhile), so
// that it never counts as made anew beside the tickets, whenever it was made. No program may
// work on the folder meanwhile.
inline void lock_file_from_before(const std::filesystem::path& folder)
{
    namespace fs = std::filesystem;
    const fs::path list = folder / "KUPON1.DBF";
    const fs::path aside = folder / "KUPON1.DBF.po-strani";
    const bool tickets = fs::exists(list);
    if (tickets)
        fs::rename(list, aside);
    fs::remove_all(folder / app::kFolderLockName);
    std::string why;
    const int fd = app::open_folder_lock(folder.string(), why);
    EXPECT_GE(fd, 0) << why;
    if (fd >= 0)
        ::close(fd);
    if (tickets)
        fs::rename(aside, list);
}

// Waits until the folder's clock has passed the time the lock file of `folder` was put at its
// name by more than `within` (as a program counts the while after a lock file made anew), or
// until `limit` passed, so that a fault fails rather than hangs. false when the limit passed.
inline bool lock_file_older_than(const std::filesystem::path& folder, std::chrono::milliseconds within,
                                 std::chrono::seconds limit = std::chrono::seconds(120))
{
    const auto stamp = [](const struct timespec& t) {
        return std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec)));
    };
    const auto until = std::chrono::steady_clock::now() + limit;
    for (;;) {
        struct stat st {};
        if (::stat((folder / app::kFolderLockName).c_str(), &st) != 0)
            return false;
        const auto placed = std::max(stamp(st.st_mtim), stamp(st.st_ctim));
        const auto now = app::folder_clock_now(folder.string());
        if (now && *now > placed + within)
            return true;
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

} // namespace app_test
