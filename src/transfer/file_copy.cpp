#include "transfer/file_copy.h"

#include <filesystem>
#include <system_error>

#include "platform/kit/kit.h"
#include "runtime/error.h"
#include "runtime/filelock.h"
#include "runtime/files.h"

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

} // namespace

CopyResult copy_file(const std::string& source, const std::string& target)
{
    CopyResult result;
    const fs::path src = rt::resolve_path(source);
    const fs::path dst = rt::resolve_path(target);
    std::error_code ec;
    if (src.empty() || dst.empty() || !fs::is_regular_file(src, ec))
        return result;
    if (rt::file_is_held(dst)) {
        result.outcome = CopyOutcome::TargetInUse;
        return result;
    }
    const std::uintmax_t expected = fs::file_size(src, ec);
    if (ec || expected == 0)
        return result;
    // The copy gets the source's read, write and run rights, never its set-id bits.
    const fs::perms source_rights = fs::status(src, ec).permissions();
    const bool known_rights = !ec && source_rights != fs::perms::unknown;
    rt::REMOVE_LEFT_TEMPORARIES(dst.string());   // what a killed copy left on the share
    const fs::path temp = temporary_beside(dst);
    const std::uintmax_t nb = kit::FILECOPY(src.string(), temp.string());
    if (nb == 0 || nb != expected || fs::file_size(temp, ec) != expected || ec) {
        fs::remove(temp, ec);
        return result;
    }
    if (known_rights)
        fs::permissions(temp, source_rights & fs::perms::all, ec);   // a share without rights keeps its own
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
