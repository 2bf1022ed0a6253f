#include "app/admin_marker.h"

#include <string>

#include "platform/osnovka/folders.h"
#include "platform/osnovka/trusted_files.h"
#include "runtime/files.h"

namespace app {

bool ADMIN_MARKER_ON()
{
    const std::string marker = (osnovka::program_folder() / "adm").string();
    if (!rt::FILE_EXISTS(marker))
        return false;
    const std::string refused = osnovka::untrusted_file(rt::resolve_path(marker));
    if (refused.empty())
        return true;
    osnovka::untrusted_file_box("Administratorska ovlašćenja nisu uključena:", refused);
    return false;
}

} // namespace app
