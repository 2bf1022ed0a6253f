#include "platform/osnovka/office_tool.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/osnovka/folders.h"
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

std::string not_installed()
{
    return "(alat " + std::string(kOfficeTool) + " nije instaliran kao root-ov u " + program_folder().string()
           + ": neka root ponovo instalira programe, scripts/install.sh)";
}

std::string sudo_tool(const std::filesystem::path& tool) { return "sudo " + shell_quoted(tool.string()); }

} // namespace

std::string shell_quoted(const std::string& text)
{
    std::string quoted = "'";
    for (const char c : text) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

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
    std::error_code ec;
    std::filesystem::path whole = std::filesystem::absolute(path, ec);
    if (ec)
        whole = path;
    return sudo_tool(tool) + " " + verb(act) + " " + shell_quoted(whole.lexically_normal().string());
}

std::string office_layout_line(gid_t group, const std::string& user)
{
    const std::filesystem::path tool = office_tool();
    if (tool.empty())
        return not_installed();
    std::string folder = program_folder().lexically_normal().string();
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return sudo_tool(tool) + " " + rt::group_name(group) + " " + shell_quoted(folder) + " " + shell_quoted(user);
}

} // namespace osnovka
