#include "platform/osnovka/folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "platform/osnovka/paths.h"
#include "platform/osnovka/process.h"
#include "runtime/error.h"
#include "runtime/files.h"
#include "runtime/write_open.h"

namespace osnovka {

std::filesystem::path program_folder()
{
    Process& p = proc();
    if (p.program_folder.empty()) {
        p.program_folder = rt::EXE_FOLDER();
    }
    return p.program_folder;
}

std::string GDE_EXE()
{
    std::string s = program_folder().string();
    while (s.size() > 1 && (s.back() == '/' || s.back() == '\\'))
        s.pop_back();
    return s;
}

std::string GDE_SAM()
{
    Process& p = proc();
    if (!p.data_folder_text.empty())
        return p.data_folder_text;
    std::error_code ec;
    return std::filesystem::current_path(ec).string();
}

bool ENTER_DATA_FOLDER(const std::string& address, std::string& error)
{
    std::optional<std::filesystem::path> local = MAP_PATH(address);
    if (!local) {
        error = "adresa nije dostupna: " + address;
        return false;
    }
    // A relative address is taken from the program folder, so entering it again at
    // a restart gives the same folder.
    std::filesystem::path folder = local->is_relative() ? program_folder() / *local : *local;
    // Folder names are matched without regard to case, as the address text was
    // written for Windows ("\\R7\KUPON\FIRME\Firma-01" reaches ".../FIRME/FIRMA-01").
    if (std::filesystem::path found = rt::resolve_path(folder.string()); !found.empty())
        folder = found;
    // Walked to folder by folder and entered by the descriptor that walk opened: a link on the
    // way that does not count for this user (another user's, or for root any link but root's own
    // in a folder of root's alone) is refused, never followed, and a folder swapped for a link
    // after the walk cannot lead the program elsewhere. Every table of the data folder is then
    // found from the folder entered, not by its path again.
    const int fd = rt::open_folder_to_write(folder);
    if (fd < 0) {
        const int failed = errno;
        // A link refused names itself and its owner; anything else is the system's reason.
        error = rt::last_error_kind() == rt::ErrorKind::Foreign ? rt::last_error() : address + ": " + std::strerror(failed);
        return false;
    }
    const bool entered = ::fchdir(fd) == 0;
    const int failed = errno;
    ::close(fd);
    if (!entered) {
        error = address + ": " + std::strerror(failed);
        return false;
    }
    std::string text = address;
    while (text.size() > 3 && (text.back() == '\\' || text.back() == '/'))
        text.pop_back();
    proc().data_folder_text = text;
    return true;
}

std::string USER_NAME()
{
    std::string name;
    if (const char* env = std::getenv("USER"); env && *env)
        name = env;
    else if (const passwd* pw = ::getpwuid(::geteuid()); pw && pw->pw_name)
        name = pw->pw_name;
    // The name is a folder of its own under the program folder: "." would be the
    // program folder itself.
    if (name.empty() || name == "." || name.find('/') != std::string::npos
        || name.find('\\') != std::string::npos || name.find("..") != std::string::npos)
        throw rt::Error("NEISPRAVNO KORISNIČKO IME \"" + name
                            + "\": ime ne sme biti prazno ni \".\" niti sadržati \"/\", \"\\\" ili \"..\"",
                        "", "USER_NAME");
    return name;
}

std::string NET_NAME()
{
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) != 0)
        return "";
    return host;
}

std::string GDE_VER()
{
    return proc().version;
}

} // namespace osnovka
