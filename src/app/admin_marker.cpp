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
    // One look: the marker is opened once and judged on that descriptor, so a name that
    // comes and goes between two looks cannot pass.
    const osnovka::CheckedFile marker = osnovka::check_file(rt::resolve_path((osnovka::program_folder() / name).string()));
    if (marker.counts())
        return true;
    if (marker.present())
        osnovka::untrusted_file_box(refused_what, marker.refused());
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
