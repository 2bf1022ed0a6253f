#include "transfer/file_copy.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "runtime/error.h"
#include "runtime/filelock.h"
#include "runtime/files.h"
#include "runtime/text.h"
#include "runtime/workarea.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace transfer {

namespace fs = std::filesystem;

namespace {

// A name beside the target that no other copy uses.
fs::path temporary_beside(const fs::path& target)
{
    return target.parent_path() / ("." + target.filename().string() + ".prenos-" + std::to_string(::getpid()));
}

// Closes the held descriptor when the copy is over.
struct Held {
    int fd = -1;
    ~Held()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

bool is_link(const fs::path& p)
{
    std::error_code ec;
    return fs::is_symlink(fs::symlink_status(p, ec));
}

} // namespace

bool folder_is_link(const std::string& folder)
{
    const fs::path p = rt::resolve_path(folder);
    return !p.empty() && is_link(p);
}

CopyResult copy_file(const std::string& source, const std::string& target)
{
    CopyResult result;
    const fs::path src = rt::resolve_path(source);
    const fs::path dst = rt::resolve_path(target);
    std::error_code ec;
    if (src.empty() || dst.empty())
        return result;
    // The folder is opened once without following a link, and the file is taken in that
    // folder: a folder swapped for a link after a look cannot lead the copy elsewhere.
    Held folder;
    const fs::path folder_path = src.has_parent_path() ? src.parent_path() : fs::path(".");
    folder.fd = ::open(folder_path.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder.fd < 0) {
        if ((errno == ENOTDIR || errno == ELOOP) && is_link(folder_path))
            result.outcome = CopyOutcome::LinkedFolder;
        return result;
    }
    const std::string name = src.filename().string();
    struct stat st {};
    if (::fstatat(folder.fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return result;
    if (!S_ISREG(st.st_mode)) {
        result.outcome = CopyOutcome::NotPlainFile;
        return result;
    }
    if (rt::file_is_held(dst)) {
        result.outcome = CopyOutcome::TargetInUse;
        return result;
    }
    const std::uintmax_t expected = static_cast<std::uintmax_t>(st.st_size);
    if (expected == 0)
        return result;
    if (rt::UPPER(src.extension().string()) == ".DBF" && rt::TABLE_CUT_SHORT(src.string())) {
        result.outcome = CopyOutcome::CutTable;
        result.reason = rt::last_error();
        return result;
    }
    // The plain copy opens the source without following a link planted after the look above.
    rt::REMOVE_LEFT_TEMPORARIES(dst.string());   // what a killed copy left on the share
    const fs::path temp = temporary_beside(dst);
    const std::uintmax_t nb = rt::FILE_COPY_PLAIN_AT(folder.fd, name, src.string(), temp.string());
    if (nb == 0 || nb != expected || fs::file_size(temp, ec) != expected || ec) {
        fs::remove(temp, ec);
        return result;
    }
    // The old target is held while it is replaced, so no program can open it meanwhile.
    Held held;
    bool busy = false;
    held.fd = rt::hold_file(dst, busy);
    if (busy) {
        fs::remove(temp, ec);
        result.outcome = CopyOutcome::TargetInUse;
        return result;
    }
    fs::rename(temp, dst, ec);
    if (ec) {
        rt::set_last_error("GREŠKA PRI UPISU: " + dst.string() + " (" + ec.message() + ")");
        fs::remove(temp, ec);
        return result;
    }
    result.outcome = CopyOutcome::Copied;
    result.bytes = nb;
    return result;
}

} // namespace transfer
