/*
 * Works out the local and USB archive folders, prepares them, and supplies a per-computer log name
 * and a run time stamp. The struct from archive_folders feeds make_archive_folders and
 * usb_present. The USB side is touched only when the stored letter passes drive_letter and the
 * path maps.
 */
#include "exchange/archive_folders.h"

#include "platform/kit/kit.h"
#include "platform/osnovka/folders.h"
#include "platform/osnovka/ini.h"
#include "platform/osnovka/paths.h"
#include "platform/osnovka/settings.h"
#include "runtime/date.h"
#include "runtime/files.h"
#include "runtime/text.h"

namespace exchange {

namespace {

// The stored drive letter: one letter A..Z (either case); anything longer would make the
// "drive" a folder relative to the data folder.
bool drive_letter(const std::string& letter)
{
    return letter.size() == 1 && ((letter[0] >= 'A' && letter[0] <= 'Z') || (letter[0] >= 'a' && letter[0] <= 'z'));
}

} // namespace

ArchiveFolders archive_folders()
{
    ArchiveFolders f;
    const std::string letter = rt::ALLTRIM(rt::as_text(osnovka::INI_READ("C", "Korendir_CFG", "CFG_ZIPDRAJV")));
    f.HDDfolder = osnovka::read_settings().backup_root;
    // With no letter this is ":\KUPON1_ARHIVA"; usb_letter_set being false keeps such a path from
    // being made or used.
    f.USBfolder = letter + ":\\KUPON1_ARHIVA";
    f.usb_letter_set = drive_letter(letter);
    return f;
}

void make_archive_folders(const ArchiveFolders& folders)
{
    kit::DIRMAKE(folders.HDDfolder);
    rt::REMOVE_LEFT_TEMPORARIES_IN(folders.HDDfolder);
    if (folders.usb_letter_set && osnovka::MAP_PATH(folders.USBfolder)) {
        kit::DIRMAKE(folders.USBfolder);
        rt::REMOVE_LEFT_TEMPORARIES_IN(folders.USBfolder);
    }
}

bool usb_present(const ArchiveFolders& folders)
{
    return folders.usb_letter_set && osnovka::MAP_PATH(folders.USBfolder) && kit::LISDIR(folders.USBfolder);
}

std::string log_file_name() { return "===" + osnovka::NET_NAME() + "===.txt"; }

// A time of "14:05:09" loses its colons, so the stamp ends "_140509".
std::string time_stamp() { return rt::DTOS(rt::DATE()) + "_" + rt::STRTRAN(rt::TIME(), ":", ""); }

} // namespace exchange
