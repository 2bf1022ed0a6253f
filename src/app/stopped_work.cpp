#include "app/stopped_work.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "app/folder_work_lock.h"
#include "app/new_database.h"
#include "app/table_swap.h"
#include "platform/osnovka/messages.h"
#include "runtime/dbf_journal.h"
#include "runtime/error.h"
#include "runtime/filelock.h"
#include "runtime/files.h"
#include "runtime/text.h"

namespace app {

namespace {

namespace fs = std::filesystem;

// The file names of the current folder, as they are written.
std::vector<std::string> folder_names()
{
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(".", ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    return names;
}

bool ends_with_upper(const std::string& name, const std::string& ext)
{
    const std::string up = rt::UPPER(name);
    return up.size() > ext.size() && up.compare(up.size() - ext.size(), ext.size(), ext) == 0;
}

// Whether a name is that of a copy the programs keep and never write: the archive's copy and
// the dated copies of a generation ("SP_ROBE_20250310_142501.DBF", "..._2.DBF").
bool kept_copy_name(const std::string& name)
{
    const std::string up = rt::UPPER(name);
    if (up == "KUPON2COPY.DBF")
        return true;
    if (!ends_with_upper(up, ".DBF"))
        return false;
    std::string stem = up.substr(0, up.size() - 4);
    // An added "_n" of a copy made in the same second.
    const std::size_t last = stem.rfind('_');
    const auto digits = [](const std::string& s) {
        return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
    };
    if (last != std::string::npos && stem.size() - last - 1 < 4 && digits(stem.substr(last + 1)))
        stem.resize(last);
    return stem.size() > 16 && stem[stem.size() - 16] == '_' && stem[stem.size() - 7] == '_'
           && digits(stem.substr(stem.size() - 15, 8)) && digits(stem.substr(stem.size() - 6));
}

std::size_t name_count(const std::string& name)
{
    struct stat st {};
    return ::lstat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? st.st_nlink : 0;
}

// One swap: what could not be done is added to `failed`.
void finish_swap(const std::string& fresh, const std::string& target, const std::string& keep_as, bool fresh_whole,
                 std::string& failed)
{
    StoppedSwap done = StoppedSwap::None;
    if (!finish_stopped_swap(fresh, target, keep_as, fresh_whole, done))
        failed += target + " (" + fresh + ", " + keep_as + "): " + rt::last_error() + ";";
}

// A shift change writes the new shift whole and closes it before the old table gets its second
// name: the new shift then takes its place. The old one, kept only until then, goes. What no
// shift change puts at those names (a link, a FIFO, a new shift with a second name) is said for
// what it is and left alone, and so is the shift change it stands in.
void finish_shift_change(std::string& failed)
{
    const std::string planted_fresh = planted_at(kShiftFresh);
    if (!planted_fresh.empty()) {
        PLANTED_NAME_BOX(kShiftFresh, planted_fresh, "nova smena se formira pod tim imenom");
        return;
    }
    finish_swap(kShiftFresh, "SMENA.DBF", kShiftKept, true, failed);
    for (const char* left : {kShiftKept, kShiftFresh}) {
        if (!rt::FILE_EXISTS(left) || same_file(left, "SMENA.DBF"))
            continue;
        if (const std::string what = planted_at(left); !what.empty()) {
            PLANTED_NAME_BOX(left, what, "prethodna smena se čuva pod tim imenom");
            continue;
        }
        if (rt::file_is_held(rt::resolve_path(left)))
            continue;
        if (!rt::FERASE(left))
            failed += std::string(left) + ": " + rt::last_error() + ";";
    }
}

// A structure update checks that nobody wrote the old table meanwhile only after the old table
// has its second name: a rebuild stopped there may lack such a write, so it is undone; the
// table is rebuilt anew when it is next checked.
void undo_structure_updates(const std::vector<std::string>& names, std::string& failed)
{
    for (const std::string& name : names) {
        if (!ends_with_upper(name, ".XXX"))
            continue;
        const std::string stem = name.substr(0, name.size() - 4);
        finish_swap(stem + ".NEW", stem + ".DBF", name, false, failed);
    }
}

// The copies a generation makes are kept under one name each.
void give_copies_own_files(const std::vector<std::string>& names, std::string& failed)
{
    for (const std::string& name : names) {
        if (!kept_copy_name(name) || name_count(name) < 2 || rt::file_is_held(rt::resolve_path(name)))
            continue;
        if (!give_own_file(name))
            failed += name + ": " + rt::last_error() + ";";
    }
}

// The journal of a table's record rewrites (".SP_ROBE.DBF.jnl") stays with the table: one whose
// table is gone (a rebuilt table's fresh name, a removed table) is removed.
void remove_orphan_journals(const std::vector<std::string>& names)
{
    for (const std::string& name : names) {
        if (name.size() < 6 || name.front() != '.' || !name.ends_with(".jnl"))
            continue;
        struct stat st {};
        const std::string table = name.substr(1, name.size() - 5);
        if (::lstat(table.c_str(), &st) != 0 && errno == ENOENT)
            rt::remove_orphan_journal(name);
    }
}

} // namespace

void FINISH_STOPPED_WORK()
{
    // A swap another program makes now is its own, not a stopped one: it is waited for. What
    // is told of it is shown once the lock is let go.
    const FolderWorkLock lock;
    rt::REMOVE_LEFT_TEMPORARIES_IN(".");
    FINISH_STOPPED_GENERATION();
    // A generation running where the lock does not reach, or one whose swaps wait for the next
    // start: its tables and copies are its own until it is done.
    if (rt::FILE_EXISTS(kSwapPlan))
        return;
    std::string failed;
    finish_shift_change(failed);
    const std::vector<std::string> names = folder_names();
    undo_structure_updates(names, failed);
    give_copies_own_files(names, failed);
    remove_orphan_journals(names);
    if (failed.empty())
        return;
    osnovka::C__GRESKA("PREKINUTA ZAMENA TABELA NIJE ZAVRŠENA;" + failed
                           + "Program mora da menja imena datoteka u folderu podataka:;"
                             "zatražite pravo upisa u njega, pa ponovo startujte program.",
                       "NEDOVRŠENA ZAMENA TABELA", "", "G3");
}

} // namespace app
