#include "exchange/usb_backup.h"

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

// Copies the list into one folder; the failed copies as "target (reason)".
void copy_into(const std::string& folder, const std::vector<BackupEntry>& list, std::vector<std::string>& failed)
{
    for (const BackupEntry& e : list) {
        if (!rt::FILE_EXISTS(e.source))
            continue;
        const std::string target = folder + "\\" + e.target_name;
        std::string reason;
        if (!kit::FILECOPY_CHECKED(e.source, target, reason))
            failed.push_back(target + " (" + reason + ")");
    }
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
    std::vector<std::string> failed;
    if (!rt::WRITE_LINES(logfile, log_lines()))
        failed.push_back(logfile + " (" + rt::last_error() + ")");

    osnovka::EC_P();
    const std::vector<BackupEntry> list = backup_list(logfile, vreme);
    copy_into(folders.HDDfolder, list, failed);
    const bool usb = usb_present(folders);
    if (usb)
        copy_into(folders.USBfolder, list, failed);
    osnovka::EC_K();

    const std::string pad = rt::SPACE(13);
    if (!usb)
        osnovka::C__GRESKA("KOPIRANO SAMO U ARHIVSKI HDD FOLDER;" + pad + folders.HDDfolder
                               + ";NE POSTOJI USB FOLDER ZA KOPIJU PODATAKA;" + pad + folders.USBfolder + ";",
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
