/*
 * Takes one register table back from the USB drive's archive folder. It checks that the drive
 * folder, this computer's log file and the table are there, that the table opens with every field
 * of the register's layout and that all its records read, and that nobody holds the local table.
 * Only then does it save the old local table into the local archive folder under a timestamped
 * name, copy the USB table into that folder, and copy it over the local table, stopping at the
 * first copy that fails. Each refusal shows one box and returns false; a take-back that succeeds
 * shows a summary box. The AreaKeeper guards keep the caller's work area selected.
 */
#include "exchange/usb_takeback.h"

#include <filesystem>

#include "app/table_open.h"
#include "app/ticket_tables.h"
#include "exchange/archive_folders.h"
#include "platform/kit/kit.h"
#include "platform/osnovka/folders.h"
#include "platform/osnovka/messages.h"
#include "platform/osnovka/progress.h"
#include "registers/articles/articles_table.h"
#include "registers/downtime/downtime_table.h"
#include "registers/machines/machines_table.h"
#include "registers/orders/orders_table.h"
#include "registers/workers/workers_table.h"
#include "runtime/error.h"
#include "runtime/files.h"
#include "runtime/text.h"
#include "runtime/workarea.h"

namespace exchange {

namespace {

// Whether nobody holds the data folder's table: it opens exclusive (and is closed again);
// a program that holds it only for a moment is waited for.
bool table_free(const std::string& sta)
{
    // The guard puts back the caller's selected area after this probe opens and closes its own.
    rt::AreaKeeper keep;
    rt::UseOptions opt;
    opt.alias = "PREUZMI_";
    // shared = false makes the open exclusive, so it fails while any other user has the table
    // open; readonly keeps the probe from writing.
    opt.shared = false;
    opt.readonly = true;
    if (!app::USE_WAITING(sta, opt))
        return false;
    // The table is only probed, so it is closed again before the copies replace it.
    rt::DBCLOSEAREA();
    return true;
}

// Whether the file on the drive is a table the program can use in place of `sta`: it
// opens as a table, holds all its records, and each field of the program's layout is
// there with its type (more fields may follow, as in the accounting article table).
// false with the reason.
bool sound_table(const std::string& file, const std::string& sta, std::string& reason)
{
    rt::AreaKeeper keep;
    rt::UseOptions opt;
    opt.alias = "PREUZMI_USB";
    opt.readonly = true;
    // A file for which TABLE_CUT_SHORT is true is refused without being opened; that case and a
    // failed open both report last_error as the reason.
    if (rt::TABLE_CUT_SHORT(file) || !rt::USE(file, opt)) {
        reason = rt::last_error();
        return false;
    }
    bool ok = true;
    try {
        const rt::Structure have = rt::DBSTRUCT();
        // Each required field is searched for by upper-cased name and exact type anywhere in the
        // file's structure, so field order and extra fields do not matter. For a name
        // takeback_structure does not know, the list is empty and no field is required.
        for (const rt::FieldDef& f : takeback_structure(sta)) {
            bool found = false;
            for (const rt::FieldDef& h : have)
                found = found || (rt::UPPER(h.name) == f.name && h.type == f.type);
            if (!found) {
                reason = "NEMA POLJA " + f.name + " (" + std::string(1, f.type) + ")";
                ok = false;
                break;
            }
        }
        // SCATTER on every record makes an unreadable record throw here, where the catch below
        // handles it; the loop is skipped once a field is missing.
        for (rt::DBGOTOP(); ok && !rt::EOF_(); rt::DBSKIP())
            rt::SCATTER();
    } catch (const rt::Error& e) {
        reason = e.what();
        ok = false;
    }
    rt::DBCLOSEAREA();
    return ok;
}

// The stem and the extension come from std::filesystem: MASHINE.DBF with vreme T gives
// MASHINE_T.DBF.
std::string safety_copy_name(const std::string& sta, const std::string& vreme)
{
    const std::filesystem::path p(sta);
    return p.stem().string() + "_" + vreme + p.extension().string();
}

} // namespace

rt::Structure takeback_structure(const std::string& sta)
{
    // Trimmed and upper-cased first, so " mashine.dbf" still maps to the machines layout.
    const std::string name = rt::UPPER(rt::ALLTRIM(sta));
    if (name == "MASHINE.DBF")
        return registers::machines::MASHINE_STRUCTURE();
    if (name == "RADNICI.DBF")
        return registers::workers::RADNICI_STRUCTURE();
    if (name == "NALOZI.DBF")
        return registers::orders::NALOZI_STRUCTURE();
    if (name == "ZASTOJI.DBF")
        return registers::downtime::ZASTOJI_STRUCTURE();
    if (name == "SP_ROBE.DBF")
        return registers::articles::ARTIKLI_STRUCTURE();
    if (name == "KUPON2.DBF")
        return app::KUPON_STRUCTURE();
    return {};
}

bool PREUZMI_SA_USB(const std::string& sta)
{
    rt::AreaKeeper caller;
    // The folders are made before any check, so they exist even when the take-back is refused.
    const ArchiveFolders folders = archive_folders();
    make_archive_folders(folders);
    const std::string logfile = log_file_name();
    const std::string usb_log = folders.USBfolder + "\\" + logfile;
    const std::string usb_table = folders.USBfolder + "\\" + sta;

    // Every return path below closes this EC_P with EC_K before its box.
    osnovka::EC_P();
    if (!usb_present(folders)) {
        osnovka::EC_K();
        osnovka::C__GRESKA("NE POSTOJI USB DRAJV ZA PREUZIMANJE PODATAKA;" + rt::SPACE(29) + folders.USBfolder + ";",
                           "NE POSTOJI DRAJV-FOLDER:", "", "G3");
        return false;
    }
    if (!rt::FILE_EXISTS(usb_log)) {
        osnovka::EC_K();
        osnovka::C__GRESKA("NE POSTOJI LOG FAJL SA OZNAKOM RAČUNARA:;" + rt::SPACE(12) + usb_log
                               + ";NA DRAJVU U FOLDERU:;" + rt::SPACE(12) + folders.USBfolder
                               + ";NE MOŽE SE IZVRŠITI PREUZIMANJE PODATAKA;",
                           "NE POSTOJI LOG FAJL:", "", "G3");
        return false;
    }
    osnovka::EC_K();
    osnovka::EC_P();
    if (!rt::FILE_EXISTS(usb_table)) {
        osnovka::EC_K();
        osnovka::C__GRESKA("NE POSTOJI DATABSE FAJL SA PODACIMA;" + rt::SPACE(10) + usb_table + ";",
                           "NE POSTOJI DRAJV-FOLDER:", "", "G3");
        return false;
    }

    // Only a table of the register's layout replaces anything.
    std::string reason;
    if (!sound_table(usb_table, sta, reason)) {
        osnovka::EC_K();
        osnovka::C__GRESKA("DATABASE FAJL: " + sta + ";NIJE PREUZET SA ARHIVSKOG USB DRAJVA;NIJE ISPRAVNA TABELA:;"
                               + usb_table + ";" + reason + ";TABELA U PROGRAMU NIJE PROMENJENA;",
                           "NIJE PREUZETO", "", "G3");
        return false;
    }

    // The table being replaced: nobody may hold it, and its old content stays in the
    // local archive folder.
    const bool present = rt::FILE_EXISTS(sta);
    // A missing local table is not an error: there is nothing to hold or save, so only the two
    // copies from the USB run. S_NET shows the table-not-available notice.
    if (present && !table_free(sta)) {
        osnovka::EC_K();
        osnovka::S_NET(sta);
        return false;
    }
    std::string failed;
    // Order matters: the old table is saved first, the USB table is archived second, and the data
    // table is overwritten last. A failure at either earlier step therefore leaves the data table
    // untouched. failed names the file for the box, and reason comes from the copy that failed.
    if (present && !kit::FILECOPY_CHECKED(sta, folders.HDDfolder + "\\" + safety_copy_name(sta, time_stamp()), reason))
        failed = sta;
    else if (!kit::FILECOPY_CHECKED(usb_table, folders.HDDfolder + "\\" + sta, reason))
        failed = folders.HDDfolder + "\\" + sta;
    else if (!kit::FILECOPY_CHECKED(usb_table, sta, reason))
        failed = osnovka::GDE_SAM() + "\\" + sta;
    osnovka::EC_K();
    if (!failed.empty()) {
        osnovka::C__GRESKA("DATABASE FAJL: " + sta + ";NIJE PREUZET SA ARHIVSKOG USB DRAJVA;NIJE KOPIRAN:;" + failed
                               + ";" + reason + ";TABELA U PROGRAMU NIJE PROMENJENA;",
                           "NIJE PREUZETO", "", "G3");
        return false;
    }
    osnovka::C__PORUKA("DATABASE FAJL: " + sta + "; ;PREUZET SA ARHIVSKOG USB RAJVA;" + rt::SPACE(13) + folders.USBfolder
                           + ";KOPIRAN NA ARHIVSKI HDD DRAJV;" + rt::SPACE(13) + folders.HDDfolder
                           + ";KOPIRAN NA PROIZVODNI HDD DRAJV;" + rt::SPACE(6) + osnovka::GDE_SAM() + ";",
                       "P R E U Z E T O", "", "G3");
    return true;
}

} // namespace exchange
