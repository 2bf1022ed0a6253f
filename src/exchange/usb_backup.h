#pragma once
// The data backup: the log named after this computer, the settings file and the data
// tables copied into the local archive folder and, when its archive folder is there,
// onto the USB drive; KUPON2.DBF under a time-stamped name.
#include <string>
#include <vector>

namespace exchange {

// One entry of the copy list: a source (a bare name is a file of the data folder) and
// the name it gets in an archive folder.
struct BackupEntry {
    std::string source;
    std::string target_name;
};

// The ten entries in their order for the log `logfile` and the time stamp `vreme`.
std::vector<BackupEntry> backup_list(const std::string& logfile, const std::string& vreme);

// The drive chooser of the base library; the caller's work area stays current.
void POSTAVI_USB();

// Writes the log into the data folder and copies the list into the local archive
// folder and onto the USB drive when its folder is there; every copy is checked and the
// failed ones are listed in an error box (a source that does not exist is skipped).
// The box of the outcome names the folders used; when not one file reached a folder, one
// box names each folder and why (read-only, missing, the first copy's reason).
void POSALJI_NA_USB();

} // namespace exchange
