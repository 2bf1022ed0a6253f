#include "app/admin_marker.h"

#include <string>

#include "platform/osnovka/folders.h"
#include "platform/osnovka/trusted_files.h"
#include "runtime/files.h"

namespace app {

namespace {

// Whether the marker of the program folder exists and counts; one that does not count is
// refused in a box headed by `refused_what`.
bool trusted_marker(const char* name, const std::string& refused_what)
{
    const std::string marker = (osnovka::program_folder() / name).string();
    if (!rt::FILE_EXISTS(marker))
        return false;
    const std::string refused = osnovka::untrusted_file(rt::resolve_path(marker));
    if (refused.empty())
        return true;
    osnovka::untrusted_file_box(refused_what, refused);
    return false;
}

} // namespace

bool ADMIN_MARKER_ON()
{
    return trusted_marker("adm", "Administratorska ovlašćenja nisu uključena:");
}

bool NEW_DATABASE_REQUESTED()
{
    return trusted_marker("dbfcontrol", "Nova baza podataka nije formirana (zahtev dbfcontrol nije prihvaćen),;"
                                        "program radi sa postojećom bazom podataka:");
}

} // namespace app
