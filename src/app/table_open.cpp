#include "app/table_open.h"

#include <filesystem>
#include <functional>

#include "app/folder_work_lock.h"
#include "app/table_swap.h"
#include "platform/osnovka/foreign_file_box.h"
#include "platform/osnovka/messages.h"
#include "runtime/areas_in_use.h"
#include "runtime/busy_wait.h"
#include "runtime/error.h"
#include "runtime/files.h"
#include "runtime/text.h"
#include "runtime/workarea.h"

namespace app {

namespace {

// The table's folder, as the folder's work lock takes it.
std::string folder_of_table(const std::string& file)
{
    const std::filesystem::path folder = rt::table_path(file).parent_path();
    return folder.empty() ? "." : folder.string();
}

// A table another program is putting in place of an earlier one has, for that moment, a second
// name (the old table's kept one): that program holds the folder's work lock meanwhile.
bool swap_going_on(const std::string& file)
{
    if (rt::last_error_kind() != rt::ErrorKind::Foreign || rt::last_error().find("HARD LINK") == std::string::npos)
        return false;
    return folder_work_going_on(folder_of_table(file));
}

// A table refused for a second name that, looked at now, is the old table of a swap going on
// (rt::FILE_SWAP holds it until the fresh one has its name) or no second name any more (that
// swap ended meanwhile): see planted_at.
bool second_name_held(const std::string& file)
{
    return rt::last_error_kind() == rt::ErrorKind::Foreign && rt::last_error().find("HARD LINK") != std::string::npos
           && planted_at(rt::table_path(file).string()).empty();
}

// The name a box gives a table of no description: its file name, with the extension.
std::string table_name(const std::string& file)
{
    return rt::table_path(file).filename().string();
}

} // namespace

bool RETRY_WHILE_BUSY(const std::function<bool()>& attempt)
{
    return RETRY_WHILE_BUSY("", attempt);
}

bool RETRY_WHILE_BUSY(const std::string& what, const std::function<bool()>& attempt)
{
    return rt::wait_while_busy(what, attempt);
}

std::string awaited_table(const std::string& file, const std::string& description)
{
    const std::string name = rt::UPPER(table_name(file));
    const std::string about = rt::ALLTRIM(description);
    return about.empty() || rt::UPPER(about) == name ? name : name + " (" + about + ")";
}

bool USE_WAITING(const std::string& file, const rt::UseOptions& opt, const std::string& description)
{
    // A program holding the folder's work lock may be waiting for the tables this one holds
    // open: while it holds any, this one does not wait for that lock, and another program's work
    // counts as any hold of a moment (tried again within the one budget).
    const bool holding_tables = rt::areas_in_use() > 0;
    return rt::wait_while_busy(awaited_table(file, description), [&] {
        for (;;) {
            if (rt::USE(file, opt))
                return true;
            if (swap_going_on(file)) {
                if (holding_tables) {
                    rt::set_last_error(rt::last_error(), rt::ErrorKind::Busy);
                    return false;
                }
                // Waited for as long as the swap takes (with its box); then the table is opened
                // again. A second name still there once nobody holds the lock is not a swap's.
                { const FolderWorkLock wait(folder_of_table(file)); }
                continue;
            }
            // A second name held by a swap whose work lock is out of sight (the lock file replaced
            // meanwhile) is that swap's moment too: waited for as a table held for a moment.
            if (second_name_held(file)) {
                rt::set_last_error(rt::last_error(), rt::ErrorKind::Busy);
                return false;
            }
            if (rt::last_error_kind() != rt::ErrorKind::Busy || holding_tables
                || !folder_work_going_on(folder_of_table(file)))
                return false;
            // Another program rebuilds, swaps or fills the folder's tables under its work lock: it
            // holds the table for as long as that work takes. Waited for (with the lock's box),
            // then the table is opened again, with a new moment for whoever holds it next.
            const std::string reason = rt::last_error();
            { const FolderWorkLock wait(folder_of_table(file)); }
            rt::set_last_error(reason, rt::ErrorKind::Busy);
            rt::renew_busy_wait();
            return false;
        }
    });
}

bool USE_OR_NOTICE(const std::string& file, const std::string& alias, bool shared,
                   const std::string& description)
{
    rt::UseOptions opt;
    opt.alias = alias;
    opt.shared = shared;
    if (USE_WAITING(file, opt, description))
        return true;
    // Not another program's use: a link or another file put at the table's name, which is not
    // written through. The box names the file and says what stands there.
    const std::string lines = rt::ALLTRIM(description).empty() ? table_name(file) : description;
    if (rt::last_error_kind() == rt::ErrorKind::Foreign) {
        FOREIGN_FILE_BOX(file, lines);
        return false;
    }
    osnovka::S_NET(lines);
    return false;
}

bool USE_WITH_FRESH_INDEX(const std::string& file, const std::string& alias, const std::string& key,
                          const std::string& ntx, const std::string& description)
{
    rt::UseOptions exclusive;
    exclusive.alias = alias;
    exclusive.shared = false;
    if (rt::USE(file, exclusive)) {
        const bool built = rt::INDEX_ON(key, ntx);
        rt::DBCLOSEAREA();
        if (!built) {
            osnovka::C__GRESKA(rt::last_error(), "STOP");
            return false;
        }
    }
    if (!USE_OR_NOTICE(file, alias, true, description))
        return false;
    if (!rt::SET_INDEX({ntx})) {
        // The table is there; its index is not usable, and it cannot be built anew while
        // another program has the table open.
        const std::string reason = rt::last_error();
        rt::DBCLOSEAREA();
        osnovka::C__GRESKA(description + ";INDEKS " + rt::UPPER(ntx) + ".NTX NE POSTOJI ILI JE OŠTEĆEN;" + reason
                               + ";Indeks se pravi ponovo pri otvaranju liste,;"
                                 "kada tabelu ne koristi nijedan drugi program ili računar.",
                           "STOP", "", "G3");
        return false;
    }
    return true;
}

void FOREIGN_FILE_BOX(const std::string& file, const std::string& lines)
{
    std::error_code ec;
    const std::filesystem::path named = rt::table_path(file);
    const std::filesystem::path path = std::filesystem::absolute(named, ec);
    std::string remedy;
    if (rt::last_error().find("HARD LINK") != std::string::npos && rt::FILE_EXISTS(kSwapPlan))
        remedy = "Tabelu zamenjuje formiranje poslovne godine koje nije završeno (" + std::string(kSwapPlan)
                 + "):;zamena se završava pri startu programa kada nijedan drugi program;ne koristi njene tabele."
                   ";Zatvorite druge KUPON programe na ovim podacima.";
    osnovka::FOREIGN_FILE_BOX(ec ? named : path, lines, remedy);
}

void APPEND_BLANK()
{
    if (!rt::DBAPPEND())
        throw rt::Error(rt::last_error(), rt::DBF().string(), "DBAPPEND");
}

void APPEND_RECORD(const std::vector<rt::Value>& values)
{
    if (!rt::DBAPPEND(values))
        throw rt::Error(rt::last_error(), rt::DBF().string(), "DBAPPEND");
}

} // namespace app
