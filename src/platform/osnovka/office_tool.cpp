#include "platform/osnovka/office_tool.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <system_error>

#include "platform/osnovka/folders.h"
#include "runtime/file_rights.h"
#include "runtime/owners.h"

namespace osnovka {

namespace {

const char* verb(OfficeAct act)
{
    switch (act) {
    case OfficeAct::Open:
        return "--open";
    case OfficeAct::Remove:
        return "--remove";
    case OfficeAct::Settings:
        return "--settings";
    }
    return "";
}

// The path absolute (from the current folder), without "." and ".." nor a closing separator.
std::string whole_path(const std::filesystem::path& path)
{
    std::error_code ec;
    const std::filesystem::path whole = std::filesystem::absolute(path, ec);
    std::string text = (ec ? path : whole).lexically_normal().string();
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

std::string not_installed()
{
    return "(alat " + std::string(kOfficeTool) + " nije instaliran kao root-ov u " + whole_path(program_folder())
           + ": neka root ponovo instalira programe, scripts/install.sh)";
}

std::string sudo_tool(const std::filesystem::path& tool) { return "sudo " + shell_quoted(whole_path(tool)); }

} // namespace

std::string shell_path(const std::filesystem::path& path) { return shell_quoted(whole_path(path)); }

std::filesystem::path office_tool()
{
    const std::filesystem::path tool = (program_folder() / kOfficeTool).lexically_normal();
    const int fd = ::open(tool.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return {};
    struct stat st {};
    const bool roots = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == 0 && st.st_nlink == 1
                       && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0 && (st.st_mode & S_IXUSR) != 0;
    ::close(fd);
    return roots ? tool : std::filesystem::path();
}

std::string office_tool_line(OfficeAct act, const std::filesystem::path& path)
{
    const std::filesystem::path tool = office_tool();
    if (tool.empty())
        return not_installed();
    return sudo_tool(tool) + " " + verb(act) + " " + shell_path(path);
}

std::string root_removes_line(const std::filesystem::path& path, bool folder)
{
    if (rt::office_above(path))
        return office_tool_line(OfficeAct::Remove, path);
    return std::string("sudo rm ") + (folder ? "-r " : "") + "-- " + shell_path(path);
}

std::string office_layout_line(gid_t group, const std::string& user)
{
    const std::filesystem::path tool = office_tool();
    if (tool.empty())
        return not_installed();
    return sudo_tool(tool) + " " + rt::group_name(group) + " " + shell_path(program_folder()) + " " + shell_quoted(user);
}

} // namespace osnovka
