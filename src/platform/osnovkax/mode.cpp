/*
 * Switches the data mode used from the next start by creating or erasing the marker file ADS in
 * the program folder; each function first asks yes or no, reports the result in a box, and returns
 * false when declined or failed.
 */
#include "platform/osnovkax/mode.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/osnovka/folders.h"
#include "platform/osnovka/messages.h"
#include "platform/osnovka/trusted_files.h"
#include "runtime/error.h"
#include "runtime/files.h"
#include "runtime/write_open.h"

namespace osnovkax {

namespace {

const char* const kTitle = "NAČIN RADA SA BAZOM PODATAKA";

std::filesystem::path marker()
{
    return rt::resolve_path((osnovka::program_folder() / "ADS").string());
}

} // namespace

bool ADS_SERVER()
{
    // Declining returns false with no file touched.
    if (!osnovka::C__NEDA("Od sledećeg starta program radi sa bazom podataka na serveru (ADS).;Nastaviti?", kTitle))
        return false;
    std::filesystem::path file = marker();
    // Made new, never through a name someone else put there first (a link is not followed):
    // a marker that is there already is kept only when it counts.
    const int fd = rt::create_new_file(file, 0644);
    // Stays empty on success: a new file closed cleanly, or an existing marker that check_file
    // does not refuse.
    std::string failed;
    if (fd >= 0) {
        if (::close(fd) != 0)
            failed = std::strerror(errno);
    } else if (errno != EEXIST) {
        failed = rt::last_error();
    } else {
        failed = osnovka::check_file(file).refused();
    }
    if (!failed.empty()) {
        osnovka::C__GRESKA("NIJE NAPRAVLJEN FAJL:;" + file.string() + ";" + failed, kTitle);
        return false;
    }
    osnovka::C__PORUKA("RAD SA SERVEROM (ADS) VAŽI OD SLEDEĆEG STARTA PROGRAMA", kTitle);
    return true;
}

bool LOC_SERVER()
{
    if (!osnovka::C__NEDA("Od sledećeg starta program radi sa lokalnom bazom podataka (LOC).;Nastaviti?", kTitle))
        return false;
    std::filesystem::path file = marker();
    std::error_code ec;
    // A missing marker is no error for remove, so choosing local mode twice still succeeds.
    std::filesystem::remove(file, ec);
    if (ec) {
        osnovka::C__GRESKA("NIJE OBRISAN FAJL:;" + file.string() + ";" + ec.message(), kTitle);
        return false;
    }
    osnovka::C__PORUKA("LOKALNI RAD (LOC) VAŽI OD SLEDEĆEG STARTA PROGRAMA", kTitle);
    return true;
}

// An empty body: calling it changes no state.
void HELP_EXIT()
{
}

} // namespace osnovkax
