#include "transfer/file_copy.h"

#include <filesystem>
#include <system_error>

#include "platform/kit/kit.h"
#include "runtime/error.h"
#include "runtime/filelock.h"
#include "runtime/files.h"
#include "runtime/text.h"
#include "runtime/workarea.h"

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
    const fs::file_type type = fs::symlink_status(src, ec).type();
    if (ec || type == fs::file_type::not_found)
        return result;
    if (type != fs::file_type::regular) {
        result.outcome = CopyOutcome::NotPlainFile;
        return result;
    }
    if (is_link(src.has_parent_path() ? src.parent_path() : fs::path("."))) {
        result.outcome = CopyOutcome::LinkedFolder;
        return result;
    }
    if (rt::file_is_held(dst)) {
        result.outcome = CopyOutcome::TargetInUse;
        return result;
    }
    const std::uintmax_t expected = fs::file_size(src, ec);
    if (ec || expected == 0)
        return result;
    if (rt::UPPER(src.extension().string()) == ".DBF" && rt::TABLE_CUT_SHORT(src.string())) {
        result.outcome = CopyOutcome::CutTable;
        result.reason = rt::last_error();
        return result;
    }
    // The plain copy opens the source without following a link planted after the test above.
    rt::REMOVE_LEFT_TEMPORARIES(dst.string());   // what a killed copy left on the share
    const fs::path temp = temporary_beside(dst);
    const std::uintmax_t nb = kit::FILECOPY_PLAIN(src.string(), temp.string());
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
