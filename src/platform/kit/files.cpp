#include "platform/kit/kit.h"

#include <cerrno>
#include <system_error>

#include "runtime/error.h"
#include "runtime/files.h"
#include "runtime/write_open.h"

namespace kit {

std::uintmax_t FILECOPY(const std::string& source, const std::string& target)
{
    return rt::FILE_COPY(source, target);
}

std::uintmax_t FILECOPY_PLAIN(const std::string& source, const std::string& target)
{
    return rt::FILE_COPY_PLAIN(source, target);
}

bool FILECOPY_CHECKED(const std::string& source, const std::string& target, std::string& reason)
{
    std::error_code ec;
    const std::filesystem::path src = rt::resolve_path(source);
    const std::uintmax_t size = src.empty() ? 0 : std::filesystem::file_size(src, ec);
    if (src.empty() || ec) {
        reason = src.empty() ? rt::last_error() : "NEMA DATOTEKE: " + source;
        return false;
    }
    const std::uintmax_t copied = rt::FILE_COPY(source, target);
    if (copied == 0 && size != 0) {
        reason = rt::last_error();
        return false;
    }
    const std::filesystem::path dst = rt::resolve_path(target);
    const std::uintmax_t written = dst.empty() ? 0 : std::filesystem::file_size(dst, ec);
    if (dst.empty() || ec || copied != size || written != size) {
        reason = "NEPOTPUNA KOPIJA: " + target + " (" + std::to_string(written) + " od " + std::to_string(size)
                 + " bajtova)";
        return false;
    }
    return true;
}

bool DIRMAKE(const std::string& folder)
{
    const std::filesystem::path p = rt::resolve_path(folder);
    if (p.empty())
        return false;
    std::error_code ec;
    if (std::filesystem::is_directory(p, ec))
        return true;
    // One folder only: a drive or share that is not there must not be made up on the
    // local disk with its missing parents.
    // Made in its parent as that is reached for writing: never through another user's link.
    if (!rt::create_new_folder(p, 0777) && errno != EEXIST)
        return false;
    if (!std::filesystem::is_directory(p, ec)) {
        rt::set_last_error("NE MOGU DA NAPRAVIM FOLDER: " + p.string());
        return false;
    }
    return true;
}

bool LISDIR(const std::string& folder) { return rt::FOLDER_EXISTS(folder); }

} // namespace kit
