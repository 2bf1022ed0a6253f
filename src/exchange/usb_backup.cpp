#include "exchange/usb_backup.h"

#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "exchange/archive_folders.h"
#include "platform/kit/kit.h"
#include "platform/osnovka/folders.h"
#include "platform/osnovka/messages.h"
#include "platform/osnovka/process.h"
#include "platform/osnovka/progress.h"
#include "platform/osnovka/settings.h"
#include "runtime/files.h"
#include "runtime/text.h"
#include "runtime/workarea.h"

namespace exchange {

namespace {

std::vector<std::string> log_lines()
{
    const std::string name = osnovka::NET_NAME();
    return {
        name,
        "ComputerName Računara iz koga su podaci: " + name,
        "Program: " + rt::EXE_PATH().string(),
        "Verzija: " + osnovka::GDE_VER(),
        "",   // lines 5 and 6 are empty: the log keeps its nine lines
        "",
        "----------------------",
        "Kopija podataka programa KUPON1 za arhivu i za prenos",
        "na drugi računar (preuzimanje sa USB drajva).",
    };
}

// What one archive folder received: the files copied and the failed copies as
// "target (reason)".
struct Copied {
    int files = 0;
    std::vector<std::string> failed;
};

// Copies the list into one folder.
Copied copy_into(const std::string& folder, const std::vector<BackupEntry>& list)
{
    Copied copied;
    for (const BackupEntry& e : list) {
        if (!rt::FILE_EXISTS(e.source))
            continue;
        const std::string target = folder + "\\" + e.target_name;
        std::string reason;
        if (kit::FILECOPY_CHECKED(e.source, target, reason))
            ++copied.files;
        else
            copied.failed.push_back(target + " (" + reason + ")");
    }
    return copied;
}

// Whether nothing can be written into the folder of this path text: a read-only drive, or
// a folder this user has no right to write.
bool read_only(const std::string& folder)
{
    const std::filesystem::path p = rt::resolve_path(folder);
    return !p.empty() && ::access(p.c_str(), W_OK) != 0 && (errno == EROFS || errno == EACCES || errno == EPERM);
}

// Why a folder received no file, for the box.
std::string why_nothing_copied(const std::string& folder, const Copied& copied)
{
    if (!kit::LISDIR(folder))
        return "FOLDER NE POSTOJI";
    if (read_only(folder))
        return "FOLDER JE SAMO ZA ČITANJE";
    return copied.failed.empty() ? "" : copied.failed.front();
}

// Why there is no USB archive folder: a drive that is there but read-only (the folder
// could not be made on it) is named so.
std::string usb_missing(const ArchiveFolders& folders)
{
    if (folders.usb_letter_set && read_only(folders.USBfolder.substr(0, 3)))
        return "USB DRAJV JE SAMO ZA ČITANJE, NEMA FOLDERA ZA KOPIJU PODATAKA";
    return "NE POSTOJI USB FOLDER ZA KOPIJU PODATAKA";
}

} // namespace

std::vector<BackupEntry> backup_list(const std::string& logfile, const std::string& vreme)
{
    return {
        {osnovka::GDE_EXE() + "\\KUPON.INI", "KUPON.INI"},
        {logfile, logfile},
        {"SP_ROBE.DBF", "SP_ROBE.DBF"},
        {"KUPON2.DBF", "KUPON2_" + vreme + ".DBF"},
        {"KUPON1.DBF", "KUPON1.DBF"},
        {"KUPON0.DBF", "KUPON0.DBF"},
        {"MASHINE.DBF", "MASHINE.DBF"},
        {"RADNICI.DBF", "RADNICI.DBF"},
        {"NALOZI.DBF", "NALOZI.DBF"},
        {"ZASTOJI.DBF", "ZASTOJI.DBF"},
    };
}

void POSTAVI_USB()
{
    rt::AreaKeeper caller;
    osnovka::CFG_ZIPDRAJV_CHECKBOX();
}

void POSALJI_NA_USB()
{
    rt::AreaKeeper caller;
    const ArchiveFolders folders = archive_folders();
    make_archive_folders(folders);
    const std::string vreme = time_stamp();
    const std::string logfile = log_file_name();
    const std::string log_failed =
        rt::WRITE_LINES(logfile, log_lines()) ? "" : logfile + " (" + rt::last_error() + ")";

    osnovka::EC_P();
    const std::vector<BackupEntry> list = backup_list(logfile, vreme);
    const Copied hdd = copy_into(folders.HDDfolder, list);
    const bool usb = usb_present(folders);
    const Copied on_usb = usb ? copy_into(folders.USBfolder, list) : Copied{};
    osnovka::EC_K();
    std::vector<std::string> failed;   // the log's write, then the copies
    if (!log_failed.empty())
        failed.push_back(log_failed);
    failed.insert(failed.end(), hdd.failed.begin(), hdd.failed.end());
    failed.insert(failed.end(), on_usb.failed.begin(), on_usb.failed.end());

    const std::string pad = rt::SPACE(13);
    // Not one file reached a folder (both read-only, say): one box names each folder and why,
    // and nothing is said to be copied.
    if (hdd.files == 0 && on_usb.files == 0 && (!hdd.failed.empty() || !on_usb.failed.empty())) {
        std::string text = "NIJEDAN FAJL NIJE KOPIRAN;ARHIVSKI HDD FOLDER;" + pad + folders.HDDfolder + ";" + pad
                           + why_nothing_copied(folders.HDDfolder, hdd) + ";ARHIVSKI USB FOLDER;" + pad
                           + folders.USBfolder + ";" + pad
                           + (usb ? why_nothing_copied(folders.USBfolder, on_usb) : usb_missing(folders)) + ";";
        if (!log_failed.empty())
            text += "LOG FAJL NIJE NAPISAN:;" + pad + log_failed + ";";
        osnovka::C__GRESKA(text, "N I J E   K O P I R A N O", "", "G3");
        return;
    }
    if (!usb)
        osnovka::C__GRESKA("KOPIRANO SAMO U ARHIVSKI HDD FOLDER;" + pad + folders.HDDfolder + ";" + usb_missing(folders)
                               + ";" + pad + folders.USBfolder + ";",
                           "NE POSTOJI FOLDER:", "", "G3");
    else if (failed.empty())
        osnovka::C__PORUKA("KOPIRANO NA ARHIVSKI HDD DRAJV;" + pad + folders.HDDfolder
                               + ";KOPIRANO NA ARHIVSKI USB DRAJV;" + pad + folders.USBfolder + ";",
                           "K O P I R A N O", "", "G3");
    if (!failed.empty()) {
        std::string text = "NISU KOPIRANI FAJLOVI:;";
        for (const std::string& f : failed)
            text += f + ";";
        osnovka::C__GRESKA(text, "GREŠKA PRI KOPIRANJU", "", "G3");
    }
}

} // namespace exchange
