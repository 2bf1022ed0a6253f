#include "platform/osnovkax/mode.h"

#include <fstream>
#include <system_error>

#include "platform/osnovka/folders.h"
#include "platform/osnovka/messages.h"
#include "runtime/files.h"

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
    if (!osnovka::C__NEDA("Od sledećeg starta program radi sa bazom podataka na serveru (ADS).;Nastaviti?", kTitle))
        return false;
    std::filesystem::path file = marker();
    std::ofstream out(file, std::ios::binary | std::ios::app);
    out.close();
    if (!out) {
        osnovka::C__GRESKA("NIJE NAPRAVLJEN FAJL:;" + file.string(), kTitle);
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
    std::filesystem::remove(file, ec);
    if (ec) {
        osnovka::C__GRESKA("NIJE OBRISAN FAJL:;" + file.string() + ";" + ec.message(), kTitle);
        return false;
    }
    osnovka::C__PORUKA("LOKALNI RAD (LOC) VAŽI OD SLEDEĆEG STARTA PROGRAMA", kTitle);
    return true;
}

void HELP_EXIT()
{
}

} // namespace osnovkax
