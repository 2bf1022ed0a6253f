#include "transfer/file_copy.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <vector>

#include "platform/osnovka/trusted_files.h"
#include "runtime/error.h"
#include "runtime/fdio.h"
#include "runtime/file_rights.h"
#include "runtime/filelock.h"
#include "runtime/files.h"
#include "runtime/text.h"
#include "runtime/workarea.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace transfer {

namespace fs = std::filesystem;

namespace {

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

// Whether a regular file stands at `target` (not a link, a pipe or anything else): only such
// a file is looked at for being in use and held while it is replaced. Whatever else stands
// there is never opened (a pipe would stall the open, a link lead it elsewhere); the rename
// replaces the name itself.
bool regular_target(const fs::path& target)
{
    struct stat st {};
    return ::lstat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The folder text and the last name of a path text, cut at its last separator ("\" or "/").
void split_path(const std::string& text, std::string& folder, std::string& name)
{
    const std::size_t at = text.find_last_of("\\/");
    folder = at == std::string::npos ? std::string(".") : text.substr(0, at == 0 ? 1 : at);
    name = at == std::string::npos ? text : text.substr(at + 1);
}

// The names of the folder opened as `folder` that equal `name` without regard to case,
// sorted; `name` alone when the folder cannot be listed (it is then taken as written).
std::vector<std::string> names_folding_to(int folder, const std::string& name)
{
    const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = listing < 0 ? nullptr : ::fdopendir(listing);
    if (!dir) {
        if (listing >= 0)
            ::close(listing);
        return {name};
    }
    const std::string wanted = rt::UPPER(name);
    std::vector<std::string> found;
    while (const dirent* e = ::readdir(dir)) {
        const std::string_view entry(e->d_name);
        if (entry != "." && entry != ".." && rt::upper_equals(entry, wanted))
            found.emplace_back(entry);
    }
    ::closedir(dir);
    std::sort(found.begin(), found.end());
    return found;
}

// Copies every byte of `in` to `out`, counting them into `copied`; false on a read or write
// error.
bool copy_bytes(int in, int out, std::uintmax_t& copied)
{
    std::vector<char> buf(1 << 20);
    for (;;) {
        bool failed = false;
        const std::size_t n = rt::pread_all(in, buf.data(), buf.size(), static_cast<off_t>(copied), failed);
        if (failed || (n > 0 && !rt::pwrite_all(out, buf.data(), n, static_cast<off_t>(copied))))
            return false;
        if (n == 0)
            return true;
        copied += n;
    }
}

// The source opened for reading: `name` of the folder `folder`, judged by `rule`. The
// descriptor (-1 when it is not sent, with the outcome and reason in `result`) and its stat.
int open_source(int folder, const fs::path& folder_path, const std::string& name, SourceRule rule,
                struct stat& st, CopyResult& result)
{
    // The name itself is never followed: a link is not sent, whoever made it.
    struct stat named {};
    if (::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0)
        return -1;
    if (!S_ISREG(named.st_mode)) {
        result.outcome = CopyOutcome::NotPlainFile;
        return -1;
    }
    int in = -1;
    if (rule == SourceRule::Counted) {
        const osnovka::CheckedFile checked = osnovka::check_file(folder_path / name);
        if (!checked.counts()) {
            if (!checked.refused().empty()) {
                result.outcome = CopyOutcome::Untrusted;
                result.reason = checked.refused();
            }
            return -1;
        }
        in = osnovka::open_for_reading(checked);
    } else {
        // A pipe or device put at the name after the look above cannot stall the open.
        in = ::openat(folder, name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    }
    if (in < 0)
        return -1;
    // The file read is the one looked at, a regular file: a name replaced between the looks
    // sends nothing.
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode) || st.st_dev != named.st_dev || st.st_ino != named.st_ino
        || ::fcntl(in, F_SETFL, 0) != 0) {
        ::close(in);
        return -1;
    }
    return in;
}

// Writes the bytes of `in` (`st` its stat) to the new file `target` through a new temporary
// file beside it, given its rights before its first byte; renamed over the target only when
// every byte is there, while the old target is held.
CopyResult write_target(int in, const struct stat& st, const fs::path& dst)
{
    CopyResult result;
    const std::uintmax_t expected = static_cast<std::uintmax_t>(st.st_size);
    Held folder;
    const fs::path folder_path = dst.has_parent_path() ? dst.parent_path() : fs::path(".");
    folder.fd = ::open(folder_path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder.fd < 0)
        return result;
    rt::REMOVE_LEFT_TEMPORARIES(dst.string());   // what a killed copy left on the share
    fs::path temp;
    Held out;
    out.fd = rt::make_temporary_beside(dst, temp, 0600);
    if (out.fd < 0)
        return result;   // the reason, naming the file not made, in rt::last_error()
    // Held while it is written: a copy still being written is not taken for a killed one's.
    rt::lock_share(out.fd, true);
    // A file system without rights (a FAT stick) keeps its own: the copy goes on.
    rt::give_new_file_rights(out.fd, rt::new_file_rights_at(folder.fd, st.st_mode & 0755));
    std::uintmax_t copied = 0;
    std::error_code ec;
    const bool written = copy_bytes(in, out.fd, copied) && copied == expected && ::fsync(out.fd) == 0;
    const bool closed = ::close(out.fd) == 0;
    out.fd = -1;
    if (!written || !closed) {
        fs::remove(temp, ec);
        return result;
    }
    // The old target is held while it is replaced, so no program can open it meanwhile.
    Held held;
    bool busy = false;
    if (regular_target(dst))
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
    result.bytes = copied;
    return result;
}

} // namespace

bool folder_is_link(const std::string& folder)
{
    const fs::path p = rt::resolve_path(folder);
    return !p.empty() && is_link(p);
}

CopyResult copy_file(const std::string& source, const std::string& target, SourceRule rule)
{
    CopyResult result;
    std::string source_folder, wanted, target_folder, target_name;
    split_path(source, source_folder, wanted);
    split_path(target, target_folder, target_name);
    const fs::path from = rt::resolve_path(source_folder);
    const fs::path to = rt::resolve_path(target_folder);
    if (from.empty() || to.empty() || wanted.empty() || target_name.empty())
        return result;
    // The target's own name, never one of another case found there.
    const fs::path dst = to / target_name;
    // The folder is opened once without following a link, and the file is taken in that
    // folder: a folder swapped for a link after a look cannot lead the copy elsewhere.
    Held folder;
    folder.fd = ::open(from.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder.fd < 0) {
        if ((errno == ENOTDIR || errno == ELOOP) && is_link(from))
            result.outcome = CopyOutcome::LinkedFolder;
        return result;
    }
    const std::vector<std::string> names = names_folding_to(folder.fd, wanted);
    if (names.size() > 1) {
        result.outcome = CopyOutcome::FoldedNames;
        for (const std::string& name : names)
            result.reason += (result.reason.empty() ? "" : ";") + name;
        return result;
    }
    if (names.empty())
        return result;
    const std::string& name = names.front();
    struct stat st {};
    Held in;
    in.fd = open_source(folder.fd, from, name, rule, st, result);
    if (in.fd < 0)
        return result;
    if (regular_target(dst) && rt::file_is_held(dst)) {
        result.outcome = CopyOutcome::TargetInUse;
        return result;
    }
    if (st.st_size == 0)
        return result;
    if (rt::UPPER(fs::path(name).extension().string()) == ".DBF" && rt::TABLE_CUT_SHORT((from / name).string())) {
        result.outcome = CopyOutcome::CutTable;
        result.reason = rt::last_error();
        return result;
    }
    return write_target(in.fd, st, dst);
}

} // namespace transfer
