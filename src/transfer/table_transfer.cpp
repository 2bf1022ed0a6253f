#include "transfer/table_transfer.h"

#include <vector>

#include "app/folder_work_lock.h"
#include "app/list_users.h"
#include "platform/osnovka/messages.h"
#include "platform/osnovka/passwords.h"
#include "platform/osnovka/progress.h"
#include "runtime/files.h"
#include "transfer/check_list.h"
#include "transfer/file_copy.h"
#include "transfer/program_files.h"
#include "transfer/transfer_boxes.h"

namespace transfer {

namespace {

const char* const kRegisters[] = {"SP_ROBE.DBF", "MASHINE.DBF", "RADNICI.DBF", "NALOZI.DBF", "ZASTOJI.DBF"};
const char* const kArchive[] = {"KUPON2.DBF", "KUPON1.DBF", "KUPON0.DBF"};

// The year archive and the working lists, from `source` to `target`. Together they are the
// tickets of the target's programs: a program there that has its list open stores it, when it
// closes the list, into the archive and over the working list it finds then, so a table
// received under it would be written over with its older copy (and a list of another archive
// added to it). They are put in place under the target folder's work lock, which every
// program's start and end of a list waits for, and not at all while a program there has its
// list open: one box says so, and every table stays as it was. The source is read as every
// table of a transfer is (a whole copy of each file).
void salji_archive(const std::string& source, const std::string& target, bool lsource, bool ltarget)
{
    const std::string folder = lsource && ltarget ? rt::resolve_path(target).string() : "";
    if (folder.empty()) {
        for (const char* table : kArchive)
            salji_(source, target, lsource, ltarget, table);   // the missing folder said for each
        return;
    }
    const app::FolderWorkLock lock(folder);
    // Also where it cannot be asked whether a program there has its list open.
    if (const app::ListOthers others = app::others_on_list(folder)) {
        std::string tables;
        for (const char* table : kArchive)
            tables += (tables.empty() ? "" : ", ") + std::string(table);
        lists_open_box(tables, target, others);
        return;
    }
    for (const char* table : kArchive)
        salji_(source, target, lsource, ltarget, table);
}

} // namespace

std::string archive_warning()
{
    return "Ova operacija dozvoljena je samo administratoru;"
           "jer može uništiti stvarnu godišnju bazu podataka;"
           "na pogonskom KUPON računaru, ako prethodno nije;"
           "arhivirana i zaštićena od zamene ili havarije.;";
}

void salji_(const std::string& source, const std::string& target, bool lsource, bool ltarget,
            const std::string& fajl)
{
    if (!lsource) {
        folder_missing_box(fajl, source);
        return;
    }
    if (!ltarget) {
        folder_missing_box(fajl, target);
        return;
    }
    osnovka::EC_P();
    const CopyResult nb = copy_file(source + "\\" + fajl, target + "\\" + fajl);
    osnovka::EC_K();
    copy_outcome_box(fajl, nb);
}

void slanje(const std::string& R, Direction direction)
{
    const int n = computer_number(R);
    if (n == 0)
        return;
    const FolderSet& f = proc().folders;
    const bool send = direction == Direction::Send;
    const std::string source = send ? f.office_folder[n - 1] : f.R_folder[n - 1];
    const std::string target = send ? f.R_folder[n - 1] : f.office_folder[n - 1];
    // The flags are false for an unconfigured root, which so never stands for the drive root.
    const bool lsource = send ? f.loffice_folder[n - 1] : f.lR_folder[n - 1];
    const bool ltarget = send ? f.lR_folder[n - 1] : f.loffice_folder[n - 1];

    std::vector<bool> ticked;
    for (std::size_t i = 0; i < item_count(direction); ++i)
        ticked.push_back(item_ticked(R, check_items()[i].key));

    for (std::size_t i = 0; i < 5; ++i)
        if (ticked[i])
            salji_(source, target, lsource, ltarget, kRegisters[i]);

    if (ticked[5]) {
        const bool allowed = !send || (osnovka::C__NEDA(archive_warning(), "STOP--PROČITAJ UPOZORENJE", "", "V")
                                       && osnovka::C__SIFRA(6));
        if (allowed)
            salji_archive(source, target, lsource, ltarget);
    }
    if (!send)
        return;
    if (ticked[6]) {
        salji_EXE(source, target, lsource, ltarget, main_program_file());
        salji_EXE(source, target, lsource, ltarget, "KUPON1.INI");
    }
    if (ticked[7])
        salji_DLL(source, target, lsource, ltarget, "*.DLL");
    if (ticked[8])
        salji_REPORT(source, target, lsource, ltarget, "*.FR3");
}

} // namespace transfer
