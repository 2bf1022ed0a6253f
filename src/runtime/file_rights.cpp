#include "runtime/file_rights.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace rt {

std::optional<gid_t> office_group(const struct stat& folder)
{
    if (!S_ISDIR(folder.st_mode) || folder.st_uid != 0 || folder.st_gid == 0)
        return std::nullopt;
    if (!(folder.st_mode & S_IWGRP))
        return std::nullopt;
    if ((folder.st_mode & S_IWOTH) && !(folder.st_mode & S_ISVTX))
        return std::nullopt;
    return folder.st_gid;
}

bool member_of(gid_t group)
{
    if (::getegid() == group)
        return true;
    const int count = ::getgroups(0, nullptr);
    if (count <= 0)
        return false;
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    const int got = ::getgroups(count, groups.data());
    for (int i = 0; i < got; ++i)
        if (groups[static_cast<std::size_t>(i)] == group)
            return true;
    return false;
}

mode_t current_umask()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("Umask:", 0) == 0)
            return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8)) & 0777;
    // The kernel does not show it: set and put back (another thread may be making a file).
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

std::optional<gid_t> office_group_at(int folder_fd)
{
    struct stat st {};
    if (folder_fd < 0 || ::fstat(folder_fd, &st) != 0)
        return std::nullopt;
    if (const std::optional<gid_t> office = office_group(st))
        return office;
    // A folder an operator made below the office folder (a data folder of the first start)
    // belongs to that operator but to the office group too: it is the office's when every
    // folder up to a root-owned office folder of that group belongs to the group and the group
    // may write it. Only a member (or root) can give a folder the group there.
    const gid_t group = st.st_gid;
    const auto office_like = [&](const struct stat& folder) {
        return S_ISDIR(folder.st_mode) && folder.st_gid == group && group != 0 && (folder.st_mode & S_IWGRP)
               && (!(folder.st_mode & S_IWOTH) || (folder.st_mode & S_ISVTX));
    };
    if (!office_like(st))
        return std::nullopt;
    int at = ::openat(folder_fd, "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
    std::optional<gid_t> found;
    for (int depth = 0; at >= 0 && depth < 64; ++depth) {
        struct stat up {};
        if (::fstat(at, &up) != 0 || (up.st_dev == st.st_dev && up.st_ino == st.st_ino) || !office_like(up))
            break;   // the root, or a folder that is not the group's
        if (office_group(up) == group) {
            found = group;
            break;
        }
        st = up;
        const int next = ::openat(at, "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
        ::close(at);
        at = next;
    }
    if (at >= 0)
        ::close(at);
    return found;
}

std::optional<gid_t> office_above(const std::filesystem::path& entry)
{
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::absolute(entry, ec).lexically_normal();
    if (ec)
        return std::nullopt;
    if (!folder.has_filename())   // "/a/b/" names the folder b
        folder = folder.parent_path();
    while (folder.has_relative_path()) {
        folder = folder.parent_path();
        const int fd = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        const std::optional<gid_t> office = office_group_at(fd);
        if (fd >= 0)
            ::close(fd);
        if (office)
            return office;
    }
    return std::nullopt;
}

bool works_in_office(gid_t group)
{
    return ::geteuid() == 0 || member_of(group);
}

NewFileRights new_file_rights_at(int folder_fd, mode_t base, std::optional<NewFileUse> use)
{
    NewFileRights rights;
    const mode_t mode = base & 0777 & ~current_umask();
    const std::optional<gid_t> office = office_group_at(folder_fd);
    if (office && works_in_office(*office)) {
        const NewFileUse used = use.value_or((base & 0111) ? NewFileUse::RootsOwn : NewFileUse::Shared);
        rights.group = office;
        // Users outside the group get nothing of the office's: not even to read it.
        if (::geteuid() == 0 && used == NewFileUse::RootsOwn) {
            rights.mode = (mode & ~static_cast<mode_t>(S_IWGRP | S_IRWXO)) | S_IRUSR | S_IWUSR;
            return rights;
        }
        rights.mode = (mode & ~static_cast<mode_t>(S_IRWXO)) | S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP;
        return rights;
    }
    rights.mode = mode & ~static_cast<mode_t>(S_IWGRP | S_IWOTH);
    return rights;
}

NewFileRights new_file_rights(const std::filesystem::path& folder, mode_t base, std::optional<NewFileUse> use)
{
    const std::string name = folder.empty() ? std::string(".") : folder.string();
    const int fd = ::open(name.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    NewFileRights rights = new_file_rights_at(fd, base, use);
    if (fd >= 0)
        ::close(fd);
    return rights;
}

std::optional<gid_t> joined_office_group(const std::filesystem::path& folder)
{
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    const std::optional<gid_t> office = office_group_at(fd);
    if (fd >= 0)
        ::close(fd);
    return office && works_in_office(*office) ? office : std::nullopt;
}

bool give_new_file_rights(int fd, const NewFileRights& rights)
{
    bool ok = true;
    if (rights.group) {
        struct stat st {};
        if (::fstat(fd, &st) == 0 && st.st_gid != *rights.group)
            ok = ::fchown(fd, static_cast<uid_t>(-1), *rights.group) == 0;
    }
    return ::fchmod(fd, rights.mode) == 0 && ok;
}

} // namespace rt
