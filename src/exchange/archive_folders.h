#pragma once
// The archive folders of the backup and the take-back: the local one (the base library's
// [SISTEM] arhiva, "C:\KUPON1_ARHIVA" on Windows) and the one on the USB drive whose
// letter [Korendir_CFG] CFG_ZIPDRAJV holds; the log named after this computer and the
// time stamp of one run.
#include <string>

namespace exchange {

struct ArchiveFolders {
    std::string HDDfolder;   // the local archive folder as a path text
    std::string USBfolder;   // letter + ":\KUPON1_ARHIVA" (":\KUPON1_ARHIVA" with no letter)
    bool usb_letter_set = false;   // the stored letter is one letter A..Z
};

ArchiveFolders archive_folders();

// Creates the local folder and, when a drive letter is set, the USB folder, each one
// folder only (a drive that is not plugged in is not made up on the local disk); results
// not examined: a missing drive shows in usb_present. What a backup or take-back stopped
// while copying left in either folder (temporaries of ended processes, never one a copy
// running now writes) is removed: a dated copy gets a new name each time, so no later copy
// of that name would remove its temporary.
void make_archive_folders(const ArchiveFolders& folders);

// Whether the USB folder is there: a letter is set, the drive reachable through the
// path mapping and the folder present. No letter, or a letter that maps nowhere, is no
// USB drive (never a folder relative to the data folder).
bool usb_present(const ArchiveFolders& folders);

// "===" + this computer's network name + "===.txt".
std::string log_file_name();

// The run's time stamp: yyyymmdd + "_" + hhmmss.
std::string time_stamp();

} // namespace exchange
