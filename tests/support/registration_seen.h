#pragma once
// A look from a test at the registrations on a data folder's working list, as another program
// starting there would take it: on an open of the file at the lock file's name of its own.
#include <chrono>
#include <string>
#include <thread>

#include <unistd.h>

#include "app/folder_lock_file.h"

namespace app_test {

// Whether a program other than the caller holds a registration on the file at the lock file's
// name of `folder`, looked at until one does (a program looks at its lock file at its own pace)
// or `limit` passed, so that a fault fails rather than hangs.
inline bool registered_on_file_at_name(const std::string& folder,
                                       std::chrono::seconds limit = std::chrono::seconds(90))
{
    const auto until = std::chrono::steady_clock::now() + limit;
    for (;;) {
        std::string why;
        const int fd = app::open_folder_lock(folder, why, false);
        const bool held = fd >= 0 && app::folder_lock_held_by_another(fd, app::FolderLockByte::Users).value_or(false);
        if (fd >= 0)
            ::close(fd);
        if (held)
            return true;
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

} // namespace app_test
