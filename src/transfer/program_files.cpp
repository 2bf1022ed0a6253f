#include "transfer/program_files.h"

#include <algorithm>

#include "manual/reading_text.h"
#include "platform/osnovka/messages.h"
#include "platform/osnovka/progress.h"
#include "platform/osnovkax/textwindow.h"
#include "runtime/error.h"
#include "runtime/files.h"
#include "runtime/text.h"
#include "transfer/file_copy.h"
#include "transfer/process.h"
#include "transfer/transfer_boxes.h"

namespace transfer {

namespace {

// Both tested folders exist; otherwise the missing-folder box for the first missing one
// (the office side first). An unconfigured root is missing: its folder would otherwise
// be taken from the root of the drive.
bool folders_present(const std::string& source_root, const std::string& target_root, const std::string& tail,
                     const std::string& fajl)
{
    for (const std::string* root : {&source_root, &target_root}) {
        const std::string tested = *root + tail;
        if (!root_configured(*root) || !rt::FOLDER_EXISTS(tested)) {
            folder_missing_box(fajl, tested);
            return false;
        }
    }
    return true;
}

// A name read from the folder that a path text names as itself: a backslash in it would
// be read as a separator and lead the copy out of the folder.
bool plain_name(const std::string& name)
{
    return name.find('\\') == std::string::npos;
}

// Copies every file of the masks between two folders (program files: only root sends them)
// and shows the summary; a name that is not plain is listed as not copied. A source folder
// that is a link is refused whole: its files are not listed; so is a send by another user than
// root, with one box. A file that does not count or is not root's alone gets its box, and
// names that differ only in case get one box naming them all; they are listed as not copied.
void send_all(const std::string& from, const std::string& to, const std::vector<std::string>& masks,
              const std::string& title, const std::string& fajl)
{
    if (folder_is_link(from)) {
        linked_folder_box(fajl, from);
        return;
    }
    if (const std::string sender = program_sender_refused(); !sender.empty()) {
        refusal_box(fajl, {CopyOutcome::NotRootsProgram, 0, sender});
        return;
    }
    std::vector<rt::DirEntry> aDbfFiles;
    for (const std::string& mask : masks)
        for (const rt::DirEntry& e : rt::DIRECTORY(from + "\\" + mask))
            aDbfFiles.push_back(e);
    const long nCount = static_cast<long>(aDbfFiles.size());
    std::vector<FileOutcome> aGreska;
    osnovka::PROGRES1(nCount);
    // The refused files, each with its box after the progress bar: names that fold to one
    // are met once per name and get one box for them all.
    std::vector<std::pair<std::string, CopyResult>> refused;
    long i = 0;
    for (const rt::DirEntry& e : aDbfFiles) {
        ++i;
        const std::string name = rt::ALLTRIM(e.name);
        CopyResult r;
        if (plain_name(name))
            r = copy_file(from + "\\" + name, to + "\\" + name, SourceRule::Program);
        aGreska.push_back({name, r.outcome == CopyOutcome::Copied, r.outcome == CopyOutcome::Failed ? r.reason : ""});
        const bool named_before = std::any_of(refused.begin(), refused.end(), [&](const auto& seen) {
            return r.outcome == CopyOutcome::FoldedNames && seen.second.reason == r.reason;
        });
        const bool refusal = r.outcome == CopyOutcome::Untrusted || r.outcome == CopyOutcome::FoldedNames
                             || r.outcome == CopyOutcome::NotRootsProgram;
        if (refusal && !named_before)
            refused.emplace_back(name, r);
        osnovka::PROGRES2(std::to_string(nCount) + " | " + std::to_string(i));
    }
    osnovka::PROGRES3();
    for (const auto& [name, r] : refused)
        refusal_box(name, r);
    const std::string ctxt = osnovkax::CTXT();
    rt::FERASE(ctxt);
    if (!rt::MEMOWRIT(ctxt, summary_text(aGreska))) {
        osnovka::C__GRESKA("Izveštaj o prenosu nije zapisan:;" + ctxt + ";" + rt::last_error(), title);
        return;
    }
    manual::show_reading_file(ctxt, title, title);
}

// A file name as the summary shows it: a control character (a line break, a tab...) as
// "\x" and its two hex digits, so that no name starts a line of its own; every other
// character, Serbian letters too, as it is.
std::string shown_name(const std::string& name)
{
    static const char* const hex = "0123456789ABCDEF";
    std::string shown;
    for (const char c : name) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F)
            shown += std::string("\\x") + hex[u >> 4] + hex[u & 0xF];
        else
            shown += c;
    }
    return shown;
}

} // namespace

std::string program_folder_of(const std::string& data_folder)
{
    const std::size_t at = data_folder.find("\\FIRME");
    return at == std::string::npos ? std::string() : data_folder.substr(0, at);
}

std::string main_program_file()
{
#ifdef _WIN32
    return "KUPON1.EXE";
#else
    return "KUPON1";
#endif
}

std::vector<std::string> library_masks()
{
#ifdef _WIN32
    return {"*.DLL"};
#else
    return {"*.DLL", "*.so"};
#endif
}

std::string summary_text(const std::vector<FileOutcome>& rows)
{
    std::string text;
    int i = 0;
    for (const FileOutcome& row : rows) {
        ++i;
        text += manual::kCrLf;
        text += "  " + rt::PADR(rt::LEFT(std::to_string(i), 3), 3) + "  " + rt::PADR(shown_name(row.name), 30, U'-')
                + (row.copied ? "--- Fajl je prenet" : "------------------- Prenos nije uspeo");
        if (!row.copied && !row.reason.empty())
            text += std::string(manual::kCrLf) + "       " + shown_name(row.reason);
    }
    return text;
}

void salji_EXE(const std::string& source, const std::string& target, bool, bool, const std::string& fajl)
{
    const std::string from = program_folder_of(source);
    const std::string to = program_folder_of(target);
    if (!folders_present(from, to, "\\FIRME", fajl))
        return;
    // The INI file is settings, not a program: an office member's counts as for reading.
    const bool settings = rt::UPPER(rt::RIGHT(fajl, 4)) == ".INI";
    osnovka::EC_P();
    const CopyResult r
        = copy_file(from + "\\" + fajl, to + "\\" + fajl, settings ? SourceRule::Counted : SourceRule::Program);
    osnovka::EC_K();
    copy_outcome_box(fajl, r);
}

void salji_DLL(const std::string& source, const std::string& target, bool, bool, const std::string& fajl)
{
    const std::string from = program_folder_of(source);
    const std::string to = program_folder_of(target);
    if (!folders_present(from, to, "\\FIRME", fajl))
        return;
    std::vector<std::string> masks = {fajl};
    if (fajl == "*.DLL")
        masks = library_masks();
    send_all(from, to, masks, "DLL prenos", fajl);
}

void salji_REPORT(const std::string& source, const std::string& target, bool, bool, const std::string& fajl)
{
    const std::string from = program_folder_of(source);
    const std::string to = program_folder_of(target);
    if (!folders_present(from, to, "\\REPORT", fajl))
        return;
    send_all(from + "\\REPORT", to + "\\REPORT", {fajl}, "REPORT prenos", fajl);
}

} // namespace transfer
