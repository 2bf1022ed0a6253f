#include "transfer/file_copy.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/osnovka/ini.h"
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
#include <pwd.h>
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

// The name of a user, its number where the user database does not know it.
std::string user_name(uid_t uid)
{
    std::vector<char> buf(16384);
    struct passwd pw {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(uid, &pw, buf.data(), buf.size(), &found) == 0 && found)
        return found->pw_name;
    return std::to_string(uid);
}

// A path and the system's reason, for the box.
std::string system_reason(const fs::path& path, int error)
{
    return path.string() + ": " + std::strerror(error);
}

// Rights as "ls -l" shows them in numbers ("0775").
std::string mode_text(mode_t mode)
{
    static const char* const digits = "01234567";
    std::string text;
    for (int shift = 9; shift >= 0; shift -= 3)
        text += digits[(mode >> shift) & 07];
    return text;
}

// Why the file `st` (at `path`) is not root's alone: "" when it belongs to root and neither its
// group nor others may write it.
std::string not_roots_alone(const fs::path& path, const struct stat& st)
{
    if (st.st_uid != 0)
        return path.string() + ": fajl pripada korisniku " + user_name(st.st_uid) + ", a ne root-u";
    if (st.st_mode & (S_IWGRP | S_IWOTH))
        return path.string() + ": fajl mogu da menjaju i drugi korisnici (prava " + mode_text(st.st_mode & 07777) + ")";
    return "";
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
    if (::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0) {
        result.reason = system_reason(folder_path / name, errno);
        return -1;
    }
    if (!S_ISREG(named.st_mode)) {
        result.outcome = CopyOutcome::NotPlainFile;
        return -1;
    }
    int in = -1;
    if (rule != SourceRule::Data) {
        const osnovka::CheckedFile checked = osnovka::check_file(folder_path / name);
        if (!checked.counts()) {
            if (!checked.refused().empty()) {
                result.outcome = rule == SourceRule::Program ? CopyOutcome::NotRootsProgram : CopyOutcome::Untrusted;
                result.reason = checked.refused();
            }
            return -1;
        }
        in = osnovka::open_for_reading(checked);
    } else {
        // A pipe or device put at the name after the look above cannot stall the open.
        in = ::openat(folder, name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    }
    if (in < 0) {
        result.reason = system_reason(folder_path / name, errno);
        return -1;
    }
    // The file read is the one looked at, a regular file: a name replaced between the looks
    // sends nothing.
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode) || st.st_dev != named.st_dev || st.st_ino != named.st_ino
        || ::fcntl(in, F_SETFL, 0) != 0) {
        result.reason = (folder_path / name).string() + ": fajl je zamenjen dok je otvaran";
        ::close(in);
        return -1;
    }
    if (rule == SourceRule::Program) {
        result.reason = not_roots_alone(folder_path / name, st);
        if (!result.reason.empty()) {
            result.outcome = CopyOutcome::NotRootsProgram;
            ::close(in);
            return -1;
        }
    }
    return in;
}

// Settings whose target cannot be renamed over (root's or another operator's file in a sticky
// folder, an office's shared settings): the whole copy `temp` (open as `whole`, `size` bytes)
// is written in place as the programs write shared settings, under the settings' lock after a
// complete copy beside it (osnovka::ini_put_text). The temporary goes either way; a failure
// leaves the old settings as they were.
CopyResult settings_in_place(int whole, std::uintmax_t size, const fs::path& temp, const fs::path& dst)
{
    CopyResult result;
    std::string bytes(size, '\0');
    bool failed = whole < 0;
    const std::size_t n = failed ? 0 : rt::pread_all(whole, bytes.data(), bytes.size(), 0, failed);
    const int error = failed ? (whole < 0 ? EBADF : errno) : 0;
    std::error_code ec;
    fs::remove(temp, ec);
    std::string why;
    if (failed || n != size)
        why = temp.string() + ": " + (failed ? std::strerror(error) : "kopija nije cela");
    else if (!osnovka::ini_put_text(dst, bytes, why) && why.empty())
        why = "podešavanja nisu upisana";
    if (!why.empty()) {
        rt::set_last_error("GREŠKA PRI UPISU: " + dst.string() + ";" + why);
        result.reason = rt::last_error();
        return result;
    }
    result.outcome = CopyOutcome::Copied;
    result.bytes = size;
    return result;
}

// Writes the bytes of `in` (`st` its stat) to the new file `target` through a new temporary
// file beside it, given its rights before its first byte; renamed over the target only when
// every byte is there, while the old target is held. A program file is given root's rights
// and is renamed over the target only when the file system kept them (a share that maps every
// file to one owner, or a stick without rights, does not).
CopyResult write_target(int in, const struct stat& st, const fs::path& dst, SourceRule rule)
{
    CopyResult result;
    const std::uintmax_t expected = static_cast<std::uintmax_t>(st.st_size);
    Held folder;
    const fs::path folder_path = dst.has_parent_path() ? dst.parent_path() : fs::path(".");
    folder.fd = ::open(folder_path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder.fd < 0) {
        result.reason = system_reason(folder_path, errno);
        return result;
    }
    rt::REMOVE_LEFT_TEMPORARIES(dst.string());   // what a killed copy left on the share
    fs::path temp;
    Held out;
    out.fd = rt::make_temporary_beside(dst, temp, 0600);
    if (out.fd < 0) {
        result.reason = rt::last_error();   // naming the file not made, or the link refused
        return result;
    }
    // Held while it is written: a copy still being written is not taken for a killed one's.
    rt::lock_share(out.fd, true);
    if (rule == SourceRule::Program) {
        rt::give_new_file_rights(out.fd, rt::NewFileRights{(st.st_mode & 0111) ? mode_t{0755} : mode_t{0644}, {}});
        struct stat made {};
        result.reason
            = ::fstat(out.fd, &made) == 0 ? not_roots_alone(dst, made) : dst.string() + ": " + std::strerror(errno);
        if (!result.reason.empty()) {
            result.reason += ";Ovaj računar ne čuva fajl kao root-ov koji samo root može da menja";
            result.outcome = CopyOutcome::NotRootsProgram;
            std::error_code ec;
            fs::remove(temp, ec);
            return result;
        }
    } else {
        // A file system without rights (a FAT stick) keeps its own: the copy goes on.
        rt::give_new_file_rights(out.fd, rt::new_file_rights_at(folder.fd, st.st_mode & 0755));
    }
    std::uintmax_t copied = 0;
    std::error_code ec;
    struct stat made {};
    const bool bytes_copied = copy_bytes(in, out.fd, copied);
    int failed = bytes_copied ? 0 : errno;
    const bool written = bytes_copied && copied == expected && (::fsync(out.fd) == 0 || ((failed = errno), false))
                         && ::fstat(out.fd, &made) == 0;
    // Settings keep the whole copy open: where it cannot be renamed over the target, it is
    // what is written in place.
    Held whole;
    if (rule == SourceRule::Counted)
        whole.fd = ::dup(out.fd);
    const bool closed = ::close(out.fd) == 0 || ((failed = errno), false);
    out.fd = -1;
    if (!written || !closed) {
        result.reason = dst.string() + ": "
                        + (failed != 0 ? std::string(std::strerror(failed))
                                       : "preneto " + std::to_string(copied) + " od " + std::to_string(expected)
                                             + " bajtova (izvor se menjao tokom prenosa)");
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
    if (ec && rule == SourceRule::Counted
        && (ec == std::errc::operation_not_permitted || ec == std::errc::permission_denied)) {
        if (held.fd >= 0)
            ::close(held.fd);
        held.fd = -1;
        return settings_in_place(whole.fd, copied, temp, dst);
    }
    if (ec) {
        rt::set_last_error("GREŠKA PRI UPISU: " + dst.string() + " (" + ec.message() + ")");
        result.reason = rt::last_error();
        fs::remove(temp, ec);
        return result;
    }
    // Where others may rename files of the folder, another file may have been put at the
    // temporary name after this copy wrote it: that file is not left at the target's name.
    struct stat renamed {};
    const bool there = ::lstat(dst.c_str(), &renamed) == 0;
    if (!there || renamed.st_dev != made.st_dev || renamed.st_ino != made.st_ino) {
        rt::set_last_error("GREŠKA PRI UPISU: " + dst.string() + " (fajl je zamenjen tokom prenosa)");
        result.reason = rt::last_error();
        if (there)
            fs::remove(dst, ec);
        return result;
    }
    result.outcome = CopyOutcome::Copied;
    result.bytes = copied;
    return result;
}

} // namespace

std::string program_sender_refused()
{
    const uid_t me = ::geteuid();
    if (me == 0)
        return "";
    return "Prenos je pokrenuo korisnik " + user_name(me) + ";programe, biblioteke i izveštaje šalje samo root";
}

bool folder_is_link(const std::string& folder)
{
    const fs::path p = rt::resolve_path(folder);
    return !p.empty() && is_link(p);
}

CopyResult copy_file(const std::string& source, const std::string& target, SourceRule rule)
{
    CopyResult result;
    if (rule == SourceRule::Program) {
        result.reason = program_sender_refused();
        if (!result.reason.empty()) {
            result.outcome = CopyOutcome::NotRootsProgram;
            return result;
        }
    }
    std::string source_folder, wanted, target_folder, target_name;
    split_path(source, source_folder, wanted);
    split_path(target, target_folder, target_name);
    const fs::path from = rt::resolve_path(source_folder);
    const fs::path to = rt::resolve_path(target_folder);
    if (from.empty() || to.empty() || wanted.empty() || target_name.empty()) {
        result.reason = from.empty() || to.empty() ? rt::last_error() : source + ": prazno ime fajla";
        return result;
    }
    // The target's own name, never one of another case found there.
    const fs::path dst = to / target_name;
    // The folder is opened once without following a link, and the file is taken in that
    // folder: a folder swapped for a link after a look cannot lead the copy elsewhere.
    Held folder;
    folder.fd = ::open(from.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder.fd < 0) {
        const int error = errno;
        result.reason = system_reason(from, error);
        if ((error == ENOTDIR || error == ELOOP) && is_link(from))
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
    if (names.empty()) {
        result.reason = system_reason(from / wanted, ENOENT);
        return result;
    }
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
    if (st.st_size == 0) {
        result.reason = (from / name).string() + ": fajl je prazan";
        return result;
    }
    if (rt::UPPER(fs::path(name).extension().string()) == ".DBF" && rt::TABLE_CUT_SHORT((from / name).string())) {
        result.outcome = CopyOutcome::CutTable;
        result.reason = rt::last_error();
        return result;
    }
    return write_target(in.fd, st, dst, rule);
}

} // namespace transfer
