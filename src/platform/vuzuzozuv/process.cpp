/*
 * Keeps one process-wide Process and fixes its mode on first use: "ADS" only when the program
 * folder's ADS marker passes the file check, else "LOC".
 */
#include "platform/vuzuzozuv/process.h"

#include "platform/osnovka/folders.h"
#include "platform/osnovka/trusted_files.h"
#include "runtime/files.h"

namespace vuzuzozuv {

Process& proc()
{
    static Process p;
    return p;
}

bool ads_marker_counts()
{
    const osnovka::CheckedFile marker = osnovka::check_file(rt::resolve_path((osnovka::program_folder() / "ADS").string()));
    if (marker.present() && !marker.counts())
        osnovka::untrusted_file_box_once("OZNAKA RADA SA SERVEROM (ADS) NIJE UZETA U OBZIR:;"
                                         "program radi sa lokalnom bazom podataka (LOC).",
                                         marker.refused());
    return marker.counts();
}

const std::string& mode()
{
    Process& p = proc();
    // Decided once, so a marker changed later in the run is not noticed.
    if (p.mode.empty())
        p.mode = ads_marker_counts() ? "ADS" : "LOC";
    return p.mode;
}

} // namespace vuzuzozuv
